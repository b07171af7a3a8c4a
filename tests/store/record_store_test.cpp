/*
 * Tests the record store's cursor, editing, deletion, per-window databases and file checks against
 * real files on disk. Helpers build a Therapy-layout database named wdsj, read every record back
 * through the cursor, and change files with plain SQLite behind the store's back. SetUp installs
 * the failing file layer with no fault armed, and TearDown disarms it, closes every database and
 * returns to the main window's context so each test starts clean. Many tests compare file bytes or
 * directory listings before and after, to show that a refused or failed operation left the disk as
 * it was.
 */
#include "store/record_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <set>

#include "data/layouts.h"
#include "fault_vfs.h"
#include "forms/names.h"
#include "test_directory.h"

namespace soravel {
namespace {

using testing::fileBytes;
using testing::TestDirectory;
using testing::writeBytes;

using Records = std::vector<std::vector<std::string>>;

// Every field after the name is built from the name, so tests can write the expected record the
// same way: entry("A", "x") gives {"A", "x", "x的原料", "x的做法", "x的服法", "x的功效"}.
std::vector<std::string> entry(const std::string& category, const std::string& name) {
    return {category, name, name + "的原料", name + "的做法", name + "的服法", name + "的功效"};
}

// Creates a personal database holding the records and leaves it open and
// current.
void makePersonal(const Records& records) {
    // A failed ASSERT here returns only from this helper, and the calling test carries on.
    ASSERT_TRUE(createDatabase("wdsj", layoutFields(Layout::Therapy)));
    ASSERT_TRUE(openDatabase("wdsj"));
    for (const auto& r : records) ASSERT_TRUE(appendRecord(r));
}

Records allRecords() {
    Records out;
    goFirst();
    // The loop is bounded by recordCount rather than by isAfterLast, and skipRecords() runs after
    // each read. An empty database therefore gives an empty result, and only fields 1 to 6 are
    // read.
    for (int i = 1; i <= recordCount(); ++i, skipRecords()) {
        std::vector<std::string> r;
        for (int f = 1; f <= 6; ++f) r.push_back(readField(f));
        out.push_back(r);
    }
    return out;
}

// Runs SQL on a file directly, as another program might.
void rawSql(const std::string& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open uses SQLite's default file layer. After SetUp that is the failing layer, which
    // passes every call through while no fault is armed.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

// A snapshot of the directory's file names. Comparing two snapshots shows whether an open created
// or removed any file, such as a journal.
std::set<std::string> filesHere() {
    std::set<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(".")) names.insert(file.path().filename().string());
    return names;
}

// The dir member is built before SetUp runs and destroyed after TearDown, so the databases are
// closed while their directory still exists.
class RecordStore : public ::testing::Test {
protected:
    // Databases opened from now on can be made to fail.
    void SetUp() override { testing::armFault(testing::FaultKind::Write, 0); }
    // Faults are disarmed first so closing cannot fail on them. The context is then reset so the
    // next test starts on the main window.
    void TearDown() override {
        testing::disarmFaults();
        closeAllDatabases();
        useStoreContext(ui::kMainWindow);
    }
    TestDirectory dir;
};

// Skipping past either end stops at before-first or after-last, by -1 or by -5, by 1 or by 7.
// readField returns "" at those positions and for a field number past 6, and goToRecord(9) on
// three records lands after the last.
TEST_F(RecordStore, PositionsRunFromBeforeFirstToAfterLast) {
    makePersonal({entry("A", "x"), entry("A", "y"), entry("B", "z")});
    goFirst();
    EXPECT_EQ(recordNumber(), 1);
    skipRecords(-1);
    EXPECT_TRUE(isBeforeFirst());
    EXPECT_EQ(readField(2), "");
    skipRecords(-5);
    EXPECT_TRUE(isBeforeFirst());
    goLast();
    EXPECT_EQ(recordNumber(), 3);
    EXPECT_EQ(readField(2), "z");
    skipRecords();
    EXPECT_TRUE(isAfterLast());
    EXPECT_EQ(readField(1), "");
    skipRecords(7);
    EXPECT_TRUE(isAfterLast());
    goToRecord(2);
    EXPECT_EQ(readField(2), "y");
    EXPECT_EQ(readField(4), "y的做法");
    EXPECT_EQ(readField(7), "");
    goToRecord(9);
    EXPECT_TRUE(isAfterLast());
}

// findRecord tests the current record first and moves forward only on a miss. With no match it
// ends after the last record, and a search started there finds nothing.
TEST_F(RecordStore, FindRecordTestsFromTheCurrentRecordInclusive) {
    makePersonal({entry("A", "x"), entry("B", "y"), entry("A", "z")});
    auto categoryA = [] { return readField(1) == "A"; };
    goFirst();
    ASSERT_TRUE(findRecord(categoryA));
    EXPECT_EQ(recordNumber(), 1);
    ASSERT_TRUE(findRecord(categoryA));  // inclusive: stays on record 1
    EXPECT_EQ(recordNumber(), 1);
    skipRecords();
    ASSERT_TRUE(findRecord(categoryA));
    EXPECT_EQ(recordNumber(), 3);
    goFirst();
    EXPECT_FALSE(findRecord([] { return readField(1) == "C"; }));
    EXPECT_TRUE(isAfterLast());
    EXPECT_FALSE(findRecord(categoryA));
}

// writeRecord with n texts replaces fields 1..n and keeps the rest. Each case is checked twice:
// straight after the write, and again after a reopen that reads from disk.
TEST_F(RecordStore, WriteRecordChangesOnlyTheFieldsGiven) {
    struct Case {
        std::vector<std::string> texts;
        std::vector<std::string> expected;
    };
    const std::string longCategory(100000, 'K');  // outgrows the memory the names were loaded into
    const std::vector<Case> cases = {
        {{"K"}, {"K", "x", "x的原料", "x的做法", "x的服法", "x的功效"}},
        {{"K", "n"}, {"K", "n", "x的原料", "x的做法", "x的服法", "x的功效"}},
        {{"K", "n", "3", "4", "5", "6"}, {"K", "n", "3", "4", "5", "6"}},
        {{longCategory}, {longCategory, "x", "x的原料", "x的做法", "x的服法", "x的功效"}},
    };
    for (const auto& c : cases) {
        // Each case needs its own directory, since createDatabase refuses a name whose file
        // already exists.
        TestDirectory scratch;
        makePersonal({entry("A", "x")});
        // Reopening before the write means writeRecord works on the names loaded from disk, not on
        // those just appended.
        closeDatabase();
        ASSERT_TRUE(openDatabase("wdsj"));
        goFirst();
        ASSERT_TRUE(writeRecord(c.texts));
        EXPECT_EQ(allRecords(), Records{c.expected}) << c.texts.size() << " fields, in memory";
        closeDatabase();
        ASSERT_TRUE(openDatabase("wdsj"));
        EXPECT_EQ(allRecords(), Records{c.expected}) << c.texts.size() << " fields, from disk";
        closeDatabase();
    }
}

// deleteRecords with a test marks records 1 and 3, and without one it marks only the current
// record 4. purgeDeleted then drops all three marked records, which leaves only B/2 on disk.
TEST_F(RecordStore, DeletionMarksAndPurgeRenumbers) {
    makePersonal({entry("A", "1"), entry("B", "2"), entry("A", "3"), entry("C", "4")});
    goFirst();
    deleteRecords([] { return readField(1) == "A"; });
    EXPECT_EQ(recordCount(), 4);  // only marked so far
    goToRecord(4);
    deleteRecords();
    purgeDeleted();
    EXPECT_EQ(allRecords(), Records{entry("B", "2")});
    closeDatabase();
    ASSERT_TRUE(openDatabase("wdsj"));
    EXPECT_EQ(allRecords(), Records{entry("B", "2")});
}

// appendBlankRecord adds a record whose six fields are all "". After emptyDatabase, goFirst finds
// nothing and lands after the last record, and the count of 0 survives a reopen.
TEST_F(RecordStore, BlankRecordsAndEmptying) {
    makePersonal({entry("A", "1")});
    appendBlankRecord();
    EXPECT_EQ(recordCount(), 2);
    goLast();
    EXPECT_EQ(readField(1), "");
    EXPECT_EQ(readField(6), "");
    emptyDatabase();
    EXPECT_EQ(recordCount(), 0);
    goFirst();
    EXPECT_TRUE(isAfterLast());
    closeDatabase();
    ASSERT_TRUE(openDatabase("wdsj"));
    EXPECT_EQ(recordCount(), 0);
}

// With no database current, queries answer 0, false or "", moves do nothing, and even a
// Transaction cannot commit.
TEST_F(RecordStore, WithoutACurrentDatabaseNothingHappens) {
    EXPECT_EQ(recordCount(), 0);
    EXPECT_EQ(recordNumber(), 0);
    EXPECT_FALSE(isBeforeFirst());
    EXPECT_FALSE(isAfterLast());
    EXPECT_FALSE(findRecord([] { return true; }));
    EXPECT_FALSE(appendRecord({"A", "b"}));
    EXPECT_FALSE(writeRecord({"A"}));
    goFirst();
    skipRecords();
    EXPECT_EQ(readField(1), "");
    Transaction transaction;
    EXPECT_FALSE(transaction.commit());
}

// The texts carry CR, LF, tab, quote, backslash and CJK characters. A reopen shows that the
// 100000-byte text and the 500-byte name come back byte for byte.
TEST_F(RecordStore, LongTextsAreStoredWhole) {
    const std::string longName(500, 'n');
    const std::string longText = std::string(100000, 'x') + "\r\n\t\"\\末尾";
    makePersonal({{"分类", longName, longText, "", "", ""}});
    closeDatabase();
    ASSERT_TRUE(openDatabase("wdsj"));
    goFirst();
    EXPECT_EQ(readField(2), longName);
    EXPECT_EQ(readField(3), longText);
}

// While an entry is shown the program waits for the reader: it holds no lock,
// so another connection can write either file.
TEST_F(RecordStore, AShownEntryHoldsNoLock) {
    // The other connection attaches the long-text file and runs BEGIN IMMEDIATE, which needs a
    // reserved lock on both files. Its writes succeed only because reading fields 3 and 4 left the
    // store holding no lock.
    makePersonal({entry("K", "a"), entry("K", "b")});
    goToRecord(2);
    ASSERT_EQ(readField(3), "b的原料");
    ASSERT_EQ(readField(4), "b的做法");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open("wdsj.edb", &other), SQLITE_OK);
    const char* writes[] = {"ATTACH 'wdsj.edt' AS lt", "BEGIN IMMEDIATE", "UPDATE record SET f2 = 'c' WHERE id = 2",
                            "UPDATE lt.longtext SET value = 'x' WHERE rec = 2", "COMMIT"};
    for (const char* sql : writes) EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(other);
}

// The print window never opened a database, so it sees the main window's one record. Closing xksj
// from its own window leaves the main window's wdsj open.
TEST_F(RecordStore, EachWindowKeepsItsOwnCurrentDatabase) {
    makePersonal({entry("A", "mine")});
    ASSERT_TRUE(createDatabase("xksj", layoutFields(Layout::Incompatibility)));
    useStoreContext(ui::kIncompatibilityWindow);
    ASSERT_TRUE(openDatabase("xksj"));
    EXPECT_EQ(recordCount(), 0);
    useStoreContext(ui::kPrintWindow);  // never opened one: works on the main window's
    EXPECT_EQ(recordCount(), 1);
    useStoreContext(ui::kMainWindow);
    goFirst();
    EXPECT_EQ(readField(2), "mine");
    EXPECT_TRUE(isDatabaseOpen("xksj"));
    useStoreContext(ui::kIncompatibilityWindow);
    closeDatabase();
    EXPECT_FALSE(isDatabaseOpen("xksj"));
    useStoreContext(ui::kMainWindow);
    EXPECT_EQ(recordCount(), 1);
}

// On a read-only database, appendRecord fails and emptyDatabase quietly does nothing. The file's
// bytes match even after the close.
TEST_F(RecordStore, ReadOnlyDatabasesTakeNoWrites) {
    ASSERT_TRUE(createDatabase("data", layoutFields(Layout::Therapy)));
    const std::string before = fileBytes("data.edb");
    ASSERT_TRUE(openDatabase("data", Access::ReadOnly));
    EXPECT_FALSE(appendRecord(entry("A", "x")));
    emptyDatabase();
    closeDatabase();
    EXPECT_EQ(fileBytes("data.edb"), before);
}

// The second createDatabase of wdsj fails and leaves both files byte for byte. The Incompatibility
// layout has no long-text file.
TEST_F(RecordStore, CreateNeverReplacesAFile) {
    makePersonal({entry("A", "x")});
    closeDatabase();
    const std::string before = fileBytes("wdsj.edb") + fileBytes("wdsj.edt");
    EXPECT_FALSE(createDatabase("wdsj", layoutFields(Layout::Therapy)));
    EXPECT_EQ(fileBytes("wdsj.edb") + fileBytes("wdsj.edt"), before);
    EXPECT_FALSE(std::filesystem::exists("xksj.edt"));
    ASSERT_TRUE(createDatabase("xksj", layoutFields(Layout::Incompatibility)));
    EXPECT_FALSE(std::filesystem::exists("xksj.edt"));  // no long texts, no companion
}

TEST_F(RecordStore, BadFilesAreRefusedAndLeftAlone) {
    makePersonal({entry("A", "x"), entry("B", "y")});
    closeDatabase();
    const std::string edb = fileBytes("wdsj.edb");
    const std::string edt = fileBytes("wdsj.edt");
    ASSERT_TRUE(createDatabase("other", layoutFields(Layout::Therapy)));
    // A fixed seed makes the noise the same on every run.
    std::mt19937 random(7);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string wal = edb;  // the header of a file in WAL mode
    wal[18] = wal[19] = 2;
    writeBytes("crafted.edb", edb);
    // The trigger is added to a copy of the file with plain SQLite. Only the copy's bytes are
    // kept, and the copy is removed.
    rawSql("crafted.edb", "CREATE TRIGGER wipe AFTER UPDATE ON record BEGIN DELETE FROM record; END");
    const std::string withTrigger = fileBytes("crafted.edb");
    std::filesystem::remove("crafted.edb");
    // A copy of a file with one more thing in it, made with SQLite itself.
    auto with = [](const std::string& file, const char* sql) {
        std::filesystem::copy_file(file, "extra", std::filesystem::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        sqlite3_open("extra", &db);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
        sqlite3_close(db);
        return fileBytes("extra");
    };

    struct Case {
        const char* what;
        std::string edbBytes;  // empty string with missingEdb: no file
        bool missingEdb;
        std::string edtBytes;
        bool missingEdt;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"missing file", "", true, edt, false, "文件不存在"},
        {"zero-byte file", "", false, edt, false, "文件为空"},
        {"random bytes", noise, false, edt, false, "不是本程序的数据库文件"},
        {"truncated copy", edb.substr(0, edb.size() / 2), false, edt, false, "不完整"},
        {"long texts missing", edb, false, "", true, "长文本文件有误"},
        {"long texts of another database", edb, false, fileBytes("other.edt"), false, "不是同一份数据"},
        {"long texts garbage", edb, false, noise, false, "长文本"},
        {"WAL mode", wal, false, edt, false, "日志方式不受支持"},
        {"a trigger added", withTrigger, false, edt, false, "不是本程序的数据库文件"},
        {"a trigger in the long texts", edb, false,
         with("wdsj.edt", "CREATE TRIGGER t AFTER INSERT ON longtext BEGIN DELETE FROM longtext; END"), false,
         "长文本文件有误"},
    };
    // For each case, both files are rewritten from the case, or left absent, and the directory is
    // listed. The open must then fail with the expected reason, create or remove no file, and
    // leave each file's bytes as written.
    for (const auto& c : cases) {
        std::filesystem::remove("wdsj.edb");
        std::filesystem::remove("wdsj.edt");
        if (!c.missingEdb) writeBytes("wdsj.edb", c.edbBytes);
        if (!c.missingEdt) writeBytes("wdsj.edt", c.edtBytes);
        const auto files = filesHere();
        EXPECT_FALSE(openDatabase("wdsj")) << c.what;
        EXPECT_EQ(filesHere(), files) << c.what;
        EXPECT_NE(lastOpenError().find(c.reason), std::string::npos) << c.what << ": " << lastOpenError();
        EXPECT_FALSE(isDatabaseOpen("wdsj")) << c.what;
        EXPECT_EQ(std::filesystem::exists("wdsj.edb"), !c.missingEdb) << c.what;
        if (!c.missingEdb) {
            EXPECT_EQ(fileBytes("wdsj.edb"), c.edbBytes) << c.what;
        }
        if (!c.missingEdt) {
            EXPECT_EQ(fileBytes("wdsj.edt"), c.edtBytes) << c.what;
        }
        // A missing long-text file must not be created by the failed open.
        EXPECT_FALSE(std::filesystem::exists("wdsj.edt") && c.missingEdt) << c.what;
    }
}

// A plain SQLite file with a table named record is still refused and left unchanged. A name
// containing * is not matched against files: "foreign*" fails even though foreign.edb exists.
TEST_F(RecordStore, ForeignSqliteFileIsNotOursAndNamesAreNotPatterns) {
    rawSql("foreign.edb", "CREATE TABLE record(id INTEGER PRIMARY KEY, f1 TEXT); INSERT INTO record VALUES (1, 'a')");
    const std::string before = fileBytes("foreign.edb");
    EXPECT_FALSE(openDatabase("foreign"));
    EXPECT_NE(lastOpenError().find("不是本程序的数据库文件"), std::string::npos) << lastOpenError();
    EXPECT_EQ(fileBytes("foreign.edb"), before);
    EXPECT_FALSE(openDatabase("*.edb"));
    EXPECT_FALSE(openDatabase("*"));
    EXPECT_FALSE(openDatabase("foreign*"));
}

// For each fault kind, n counts up from 1. Both files are restored, the disk is made to fail from
// the n-th operation of that kind, and a transaction rewrites all 40 records. The loop for a kind
// ends at the first n whose fault never fires, meaning the transaction ran without hitting it.
TEST_F(RecordStore, AFailedWriteLeavesTheDatabaseAsItWas) {
    Records original;
    for (int i = 0; i < 40; ++i) original.push_back(entry("A", std::string("e").append(std::to_string(i))));
    makePersonal(original);
    closeDatabase();
    const std::string edb = fileBytes("wdsj.edb");
    const std::string edt = fileBytes("wdsj.edt");
    for (auto kind : {testing::FaultKind::Write, testing::FaultKind::Sync, testing::FaultKind::Read}) {
        for (int n = 1;; ++n) {
            writeBytes("wdsj.edb", edb);
            writeBytes("wdsj.edt", edt);
            ASSERT_TRUE(openDatabase("wdsj"));
            testing::armFault(kind, n);  // the disk keeps failing from the n-th operation on
            // committed is declared outside the block so the Transaction's destructor runs before
            // the result is checked.
            bool committed;
            {
                Transaction transaction;
                goFirst();
                for (int i = 1; i <= recordCount(); ++i, skipRecords()) {
                    writeRecord({"B", readField(2), std::string(3000, 'z')});
                }
                committed = transaction.commit();
            }
            const bool fired = testing::faultFired();
            testing::disarmFaults();
            closeDatabase();
            // Opening again rolls back whatever a failed rollback left behind.
            ASSERT_TRUE(openDatabase("wdsj")) << lastOpenError();
            const Records seen = allRecords();
            closeDatabase();
            // An empty list from checkDatabaseFiles means the check found no problem.
            EXPECT_TRUE(checkDatabaseFiles("wdsj").empty()) << "fault " << n;
            if (!fired) {
                EXPECT_TRUE(committed);
                break;
            }
            if (committed) {
                // commit reported success although a fault fired later, so the rewrite must be on
                // disk: the first record's category is now "B".
                EXPECT_EQ(seen[0][0], "B") << "fault " << n;  // a failure after the commit point
                continue;
            }
            // Otherwise the failure must leave the records and both files' bytes exactly as they
            // were before.
            EXPECT_EQ(seen, original) << "fault " << n;
            EXPECT_EQ(fileBytes("wdsj.edb"), edb) << "fault " << n;
            EXPECT_EQ(fileBytes("wdsj.edt"), edt) << "fault " << n;
        }
    }
}

// A crash in the middle of a write leaves the record file partly rewritten and
// its journal holding the pages as they were. Returns the two files' bytes at
// that moment; wdsj.edb itself is left as it was.
std::pair<std::string, std::string> interruptedWrite() {
    // The store is bypassed and the file opened directly, so that a transaction can be left half
    // done.
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open("wdsj.edb", &db), SQLITE_OK);
    // A small cache makes the write spill into the file before the commit.
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE record SET f1 = f1 || hex(randomblob(300))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // The bytes are taken while the transaction is still open: a partly written record file next
    // to a journal of the old pages.
    std::pair<std::string, std::string> files{fileBytes("wdsj.edb"), fileBytes("wdsj.edb-journal")};
    // The rollback returns wdsj.edb to its committed bytes, so only the returned copies hold the
    // crash.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return files;
}

// Many records spread the update over many pages, so the crashed file differs from the original
// and a journal exists, as the two ASSERTs check.
TEST_F(RecordStore, AnInterruptedWriteIsUndoneOnlyWhereTheProgramWrites) {
    Records original;
    for (int i = 0; i < 300; ++i) original.push_back(entry("分类" + std::to_string(i), "名称" + std::to_string(i)));
    makePersonal(original);
    closeDatabase();
    const std::string edb = fileBytes("wdsj.edb");
    const std::string edt = fileBytes("wdsj.edt");
    const auto [crashedEdb, journal] = interruptedWrite();
    ASSERT_NE(crashedEdb, edb);
    ASSERT_FALSE(journal.empty());

    // A writable database is rolled back to its last commit; a read-only one
    // is refused and left exactly as found.
    for (const std::string name : {"wdsj", "data"}) {
        // The same crash is laid down under each name: wdsj is opened writable and data read-only.
        writeBytes(name + ".edb", crashedEdb);
        writeBytes(name + ".edb-journal", journal);
        writeBytes(name + ".edt", edt);
        if (name == "wdsj") {
            ASSERT_TRUE(openDatabase(name)) << lastOpenError();
            EXPECT_EQ(allRecords(), original);
            closeDatabase();
            EXPECT_TRUE(checkDatabaseFiles(name).empty());
        } else {
            // A read-only open cannot roll the journal back, so it refuses the files. The test
            // then checks that neither file was touched.
            EXPECT_FALSE(openDatabase(name, Access::ReadOnly));
            EXPECT_NE(lastOpenError().find("未完成的写入"), std::string::npos) << lastOpenError();
            EXPECT_EQ(fileBytes(name + ".edb"), crashedEdb);
            EXPECT_EQ(fileBytes(name + ".edb-journal"), journal);
        }
    }

    // A journal outliving its database is not played into a new one.
    std::filesystem::remove("wdsj.edb");
    std::filesystem::remove("wdsj.edt");
    // The journal now sits beside no database. The new empty wdsj must open with 0 records,
    // showing the old pages were not replayed into it.
    writeBytes("wdsj.edb-journal", journal);
    ASSERT_TRUE(createDatabase("wdsj", layoutFields(Layout::Therapy)));
    ASSERT_TRUE(openDatabase("wdsj")) << lastOpenError();
    EXPECT_EQ(recordCount(), 0);
    closeDatabase();
    EXPECT_TRUE(checkDatabaseFiles("wdsj").empty());
}

// Closing the database mid-transaction drops the appended record, and commit afterwards fails.
TEST_F(RecordStore, ClosingTheDatabaseEndsAnOpenTransactionWithoutItsWrites) {
    makePersonal({entry("A", "x")});
    {
        Transaction transaction;
        ASSERT_TRUE(appendRecord(entry("B", "y")));
        closeDatabase();
        EXPECT_FALSE(transaction.commit());
    }
    ASSERT_TRUE(openDatabase("wdsj"));
    EXPECT_EQ(allRecords(), Records{entry("A", "x")});
}

TEST_F(RecordStore, AnActionWhoseTransactionCannotBeginWritesNothing) {
    makePersonal({entry("A", "x")});
    {
        // The fault is armed before the Transaction is built, so the read made as it begins is the
        // one that fails, as faultFired confirms.
        testing::armFault(testing::FaultKind::Read, 1);
        Transaction transaction;
        ASSERT_TRUE(testing::faultFired());
        testing::disarmFaults();
        EXPECT_FALSE(appendRecord(entry("B", "y")));
        goFirst();
        EXPECT_FALSE(writeRecord({"C"}));
        EXPECT_FALSE(transaction.commit());
    }
    // Once the failed Transaction is gone, writes work again and reach the disk, as the reopen
    // shows.
    EXPECT_TRUE(appendRecord(entry("D", "z")));  // the next action writes again
    closeDatabase();
    ASSERT_TRUE(openDatabase("wdsj"));
    EXPECT_EQ(allRecords(), (Records{entry("A", "x"), entry("D", "z")}));
}

// A refused read leaves SQLite's transaction open, yet the store still fails the whole
// transaction. Outside a transaction, the same refusal only costs that one read.
TEST_F(RecordStore, AReadRefusedInsideATransactionFailsItAndOutsideChangesNothing) {
    const Records original = {entry("A", "x"), entry("B", "y")};
    makePersonal(original);
    closeDatabase();
    const std::string edb = fileBytes("wdsj.edb");
    const std::string edt = fileBytes("wdsj.edt");
    // Each open starts with no long text read yet, so reading one reads the disk.
    for (const bool writeAfter : {false, true}) {
        ASSERT_TRUE(openDatabase("wdsj"));
        {
            Transaction transaction;
            goToRecord(1);
            ASSERT_TRUE(writeRecord({"C"}));
            goToRecord(2);
            // once is set, so only this read of record 2's long text fails, and later reads go to
            // the disk.
            testing::armFault(testing::FaultKind::RefusedRead, 1, true);
            const std::string read = readField(3);
            ASSERT_TRUE(testing::faultFired());
            EXPECT_EQ(read, "");
            if (writeAfter) {
                EXPECT_FALSE(writeRecord({"B", "y", read}));
            }
            // Commit fails whether or not anything was written after the refused read, and the
            // earlier change to record 1 is dropped with it.
            EXPECT_FALSE(transaction.commit()) << writeAfter;
        }
        EXPECT_EQ(allRecords(), original) << writeAfter;
        closeDatabase();
        EXPECT_TRUE(fileBytes("wdsj.edb") == edb && fileBytes("wdsj.edt") == edt) << writeAfter;
    }

    ASSERT_TRUE(openDatabase("wdsj"));
    goToRecord(2);
    testing::armFault(testing::FaultKind::RefusedRead, 1, true);
    EXPECT_EQ(readField(3), "");
    ASSERT_TRUE(testing::faultFired());
    // The refusal left nothing behind: the next read of the same field gets the stored text, and a
    // later transaction commits normally.
    EXPECT_EQ(readField(3), "y的原料");
    {
        Transaction transaction;
        EXPECT_TRUE(writeRecord({"C"}));
        EXPECT_TRUE(transaction.commit());
    }
    EXPECT_EQ(readField(1), "C");
}

TEST_F(RecordStore, CheckFindsValuesThatAreNotText) {
    makePersonal({entry("A", "x")});
    closeDatabase();
    struct Case {
        const char* file;
        const char* change;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"wdsj.edb", "UPDATE record SET f2 = x'ff'", "不是文本的字段"},
        {"wdsj.edt", "UPDATE longtext SET value = x'00ff' WHERE field = 4", "长文本不是文本"},
    };
    for (const auto& c : cases) {
        const std::string before = fileBytes(c.file);
        // ignore_check_constraints lets the raw update store a blob past any CHECK on the column.
        // The check must report exactly that one problem, and the file is restored before the next
        // case.
        rawSql(c.file, std::string("PRAGMA ignore_check_constraints = 1; ") + c.change);
        const auto problems = checkDatabaseFiles("wdsj");
        ASSERT_EQ(problems.size(), 1u) << c.file;
        EXPECT_NE(problems[0].find(c.expected), std::string::npos) << problems[0];
        writeBytes(c.file, before);
    }
}

// Record 2's third field is one long text over many pages of `file`; one of
// those pages is damaged, so the record opens but its text cannot be read.
TEST_F(RecordStore, CheckNamesTheRecordsThatCannotBeRead) {
    // In the Therapy layout the third field lives in the .edt file; in the Incompatibility layout
    // it lives in the .edb file itself.
    struct Case {
        const char* name;
        Layout layout;
        const char* file;  // where the third field is kept
    };
    const std::vector<Case> cases = {
        {"wdsj", Layout::Therapy, "wdsj.edt"},
        {"pairs", Layout::Incompatibility, "pairs.edb"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(createDatabase(c.name, layoutFields(c.layout)));
        ASSERT_TRUE(openDatabase(c.name));
        for (const std::string& text : {std::string("a"), std::string(20000, 'Q'), std::string("c")}) {
            ASSERT_TRUE(appendRecord({"A", text.substr(0, 1), text}));
        }
        closeDatabase();
        ASSERT_EQ(checkDatabaseFiles(c.name), std::vector<std::string>{}) << c.name;
        // A full overflow page of the text: its first four bytes name the next.
        std::string bytes = fileBytes(c.file);
        // The page size is read from header bytes 16 and 17, big-endian. For example, 0x10 and
        // 0x00 give 4096.
        const size_t page = (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
        const std::string text(page - 4, 'Q');
        // The scan starts at page 2, skipping the header page, and stops at the first page holding
        // page-4 'Q' bytes after its 4-byte pointer.
        size_t at = page;
        while (at + page <= bytes.size() && bytes.compare(at + 4, page - 4, text) != 0) at += page;
        ASSERT_LE(at + page, bytes.size()) << c.name;
        // The pointer to the next overflow page is set to 0xffffffff, so the chain leads outside
        // the file and record 2's text cannot be read.
        bytes.replace(at, 4, "\xff\xff\xff\xff");
        writeBytes(c.file, bytes);

        std::vector<std::string> unread;
        for (const auto& problem : checkDatabaseFiles(c.name)) {
            if (problem.find("记录无法读取") != std::string::npos) unread.push_back(problem);
        }
        EXPECT_EQ(unread, std::vector<std::string>{"第 2 条记录无法读取"}) << c.name;
    }
}

// A file the fuzzer found: its table's tree holds a rowid out of order, and
// looking a record up while walking the ids sent the walk round for ever.
// The input holds the record file's length (4 bytes, little-endian), the
// record file and the long-text file.
TEST_F(RecordStore, CheckEndsOnATreeWhoseWalkGoesRound) {
    const std::string input = fileBytes(std::string(SORAVEL_FUZZ_SEEDS) + "/open_database/damaged-tree-walked-round");
    ASSERT_GT(input.size(), 4u);
    // The first four bytes give the record file's length, least significant byte first. For
    // example, 00 10 00 00 gives 4096, and the rest is the long-text file.
    const size_t length = static_cast<unsigned char>(input[0]) | static_cast<unsigned char>(input[1]) << 8 |
                          static_cast<unsigned char>(input[2]) << 16 | static_cast<size_t>(input[3]) << 24;
    writeBytes("wdsj.edb", input.substr(4, length));
    writeBytes("wdsj.edt", input.substr(4 + length));
    const auto problems = checkDatabaseFiles("wdsj");
    // A short list shows the check stopped rather than repeating a problem for ever, and it must
    // report that the integrity check could not finish.
    EXPECT_LT(problems.size(), 20u);
    EXPECT_NE(std::find(problems.begin(), problems.end(), "无法完成完整性检查：wdsj"), problems.end());
}

}  // namespace
}  // namespace soravel
