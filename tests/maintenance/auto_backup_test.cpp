// Automatic backups: one before the first write of each day, the newest 20
// kept, all or nothing; a restore from one is all or nothing too.
#include "data/auto_backup.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "data/notebook_history.h"
#include "fixtures.h"
#include "forms/names.h"
#include "maintenance/maintenance.h"
#include "scripted_dialogs.h"
#include "store/clock.h"
#include "store/files.h"
#include "store/record_store.h"
#include "test_directory.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

using testing::fileBytes;

// Runs SQL on the personal book's record file directly, as another program
// might.
void onRecordFile(const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open("wdsj.edb", &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Leaves the personal book as a crash in the middle of a write leaves it: the
// record file holds changed pages, and its journal what undoes them. A small
// cache spills the changed pages to the file long before the end.
void crashInTheMiddleOfAWrite() {
    const pid_t child = fork();
    if (child == 0) {
        sqlite3* db = nullptr;
        sqlite3_open("wdsj.edb", &db);
        sqlite3_exec(db, "PRAGMA cache_size = 1; BEGIN; UPDATE record SET f1 = f1 || '改';", nullptr, nullptr, nullptr);
        _exit(0);  // the write is cut off where it stands
    }
    waitpid(child, nullptr, 0);
}

class AutoBackups : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::buildFixtures({"wdsj-entries"}));
        setClockHook([this] { return time; });
        setDialogHook(&dialogs);
    }
    void TearDown() override {
        setClockHook(nullptr);
        setDialogHook(nullptr);
        setCopyFaultHook(nullptr);
        closeAllDatabases();
        useStoreContext(ui::kMainWindow);
    }
    // A write to the personal book, as every writing action makes it.
    void addEntry(const std::string& name) {
        ASSERT_TRUE(openDatabase("wdsj"));
        ASSERT_TRUE(recordNotebookAction("添加", -1, [&] { return appendRecord({"N", name}); }));
        closeDatabase();
    }
    std::string personalFiles() { return fileBytes("wdsj.edb") + fileBytes("wdsj.edt"); }
    std::string personalFilesIn(const AutoBackup& backup) {
        return fileBytes(backup.folder + "/wdsj.edb") + fileBytes(backup.folder + "/wdsj.edt");
    }

    testing::TestDirectory dir;
    testing::ScriptedDialogs dialogs{Answer::Yes};
    TimePoint time = *fromLocalDateTime({2026, 12, 13, 9, 0, 0});
};

TEST_F(AutoBackups, TheFirstWriteOfEachDayKeepsTheBookAsItWasBefore) {
    const std::string untouched = personalFiles();
    addEntry("n1");
    const std::string afterFirst = personalFiles();
    time += std::chrono::hours(3);
    addEntry("n2");
    ASSERT_EQ(autoBackups().size(), 1u);
    EXPECT_EQ(personalFilesIn(autoBackups()[0]), untouched);
    time += std::chrono::hours(24);
    addEntry("n3");
    ASSERT_EQ(autoBackups().size(), 2u);
    EXPECT_EQ(autoBackups()[0].made.day, 14);
    EXPECT_NE(personalFilesIn(autoBackups()[0]), afterFirst);  // taken after the second write of the 13th
    EXPECT_EQ(autoBackups()[1].made.day, 13);
}

TEST_F(AutoBackups, TheNewestTwentyAreKept) {
    for (int i = 0; i < 25; ++i) {
        time += std::chrono::hours(1);
        ASSERT_TRUE(makeAutoBackup());
    }
    const auto kept = autoBackups();
    ASSERT_EQ(kept.size(), 20u);
    EXPECT_EQ(kept.front().made.day, 14);  // the last, 25 hours after 9 o'clock on the 13th
    EXPECT_EQ(kept.front().made.hour, 10);
    EXPECT_EQ(kept.back().made.day, 13);  // the 6th: the 5 before it went
    EXPECT_EQ(kept.back().made.hour, 15);
}

TEST_F(AutoBackups, ACopyFailingHalfWayLeavesNoBackupBehind) {
    setCopyFaultHook([](const std::string& target) { return target.find("wdsj.edt") != std::string::npos; });
    EXPECT_FALSE(makeAutoBackup());
    EXPECT_TRUE(autoBackups().empty());
    EXPECT_EQ(findFolders(kAutoBackupFolder, "*"), std::vector<std::string>{});
}

TEST_F(AutoBackups, ARestoreFromOneReplacesTheBookAllOrNothing) {
    ASSERT_TRUE(makeAutoBackup());
    const std::string backedUp = personalFiles();
    time += std::chrono::minutes(5);
    addEntry("later");
    const std::string current = personalFiles();

    // The staged copy fails: the book stays as it is.
    setCopyFaultHook([](const std::string& target) { return target.starts_with("数据库恢复中/wdsj.edt"); });
    dialogs.queue.push_back({"choose", "0"});
    restoreAutoBackup();
    EXPECT_EQ(personalFiles(), current);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, "数据恢复失败！数据库文件未被改动。");

    // Unhindered, it puts the backed-up book back and keeps the one it replaced.
    setCopyFaultHook(nullptr);
    dialogs.shown.clear();
    time += std::chrono::minutes(5);
    const auto chosen = autoBackups().back();  // the oldest: the one made first
    dialogs.queue.push_back({"choose", std::to_string(autoBackups().size() - 1)});
    restoreAutoBackup();
    EXPECT_EQ(personalFiles(), backedUp);
    EXPECT_EQ(dialogs.shown.back().text, "数据恢复完毕！");
    EXPECT_EQ(personalFilesIn(autoBackups().front()), current);
    EXPECT_EQ(personalFilesIn(chosen), backedUp);
    // The list named each backup's time and entries; the question, both sides.
    EXPECT_EQ(dialogs.shown[0].line.substr(0, 5), "list ");
    EXPECT_NE(dialogs.shown[0].line.find("2026年12月13日 09:00　5 条"), std::string::npos);
    EXPECT_EQ(dialogs.shown[1].text,
              "确实要用 2026年12月13日 09:00 的备份替换现在的数据吗？\n我的家庭食疗现有 6 条，备份中有 5 条。\n"
              "现在的数据会先存入自动备份。");
}

// The order is the order they were made, whatever the clock says: a backup
// made with the clock set back is the newest, and neither it nor a folder
// that is no backup of the program's is pruned.
TEST_F(AutoBackups, PruningFollowsTheOrderOfMakingAndLeavesForeignFolders) {
    ASSERT_TRUE(makeDirectory(kAutoBackupFolder));
    for (const char* foreign : {"99999999-999999", "20200101-000000"})
        ASSERT_TRUE(makeDirectory(std::string(kAutoBackupFolder) + "/" + foreign));
    testing::writeBytes(std::string(kAutoBackupFolder) + "/20200101-000000/backup.txt", "garbled");
    for (int i = 0; i < kAutoBackupsKept; ++i) {
        time += std::chrono::hours(1);
        ASSERT_TRUE(makeAutoBackup());
    }
    time -= std::chrono::hours(24 * 30);
    ASSERT_TRUE(makeAutoBackup());
    const auto kept = autoBackups();
    ASSERT_EQ(kept.size(), static_cast<size_t>(kAutoBackupsKept));
    EXPECT_EQ(kept.front().made.month, 11);  // the one made last, with the clock a month behind
    EXPECT_EQ(kept.back().made.hour, 11);    // the first, made at 10, went
    for (const char* foreign : {"99999999-999999", "20200101-000000"})
        EXPECT_TRUE(folderExists(std::string(kAutoBackupFolder) + "/" + foreign)) << foreign;
}

// A day's backup that cannot be made does not stop the edit; the reader is
// told once that day, with the folder and the reason.
TEST_F(AutoBackups, ABackupThatCannotBeMadeIsToldOnceADay) {
    testing::writeBytes(kAutoBackupFolder, "a file where the folder belongs");
    const auto before = readDatabaseFile("wdsj");
    ASSERT_TRUE(before);
    addEntry("n1");
    addEntry("n2");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("今天的自动备份没有做成：无法建立备份文件夹"), std::string::npos);
    EXPECT_NE(dialogs.shown[0].text.find(std::string("/") + kAutoBackupFolder), std::string::npos);
    time += std::chrono::hours(24);
    addEntry("n3");
    EXPECT_EQ(dialogs.shown.size(), 2u);
    const auto after = readDatabaseFile("wdsj");
    ASSERT_TRUE(after);
    EXPECT_EQ(after->records.size(), before->records.size() + 3);
}

// A backup that fails its check is refused before anything is made or changed.
TEST_F(AutoBackups, ARestoreFromADamagedBackupMakesNoNewOne) {
    ASSERT_TRUE(makeAutoBackup());
    testing::writeBytes(autoBackups()[0].folder + "/wdsj.edb", std::string(4096, 'x'));
    const std::string current = personalFiles();
    time += std::chrono::minutes(5);
    dialogs.queue.push_back({"choose", "0"});
    restoreAutoBackup();
    EXPECT_EQ(dialogs.shown.back().text, "数据恢复失败！数据库文件未被改动。");
    EXPECT_EQ(autoBackups().size(), 1u);
    EXPECT_EQ(personalFiles(), current);
}

TEST_F(AutoBackups, ABackupAfterACrashHoldsTheBookAsLastCommitted) {
    // Enough records for many pages, so that the crash leaves some changed.
    onRecordFile(
        "INSERT INTO record(f1, f2) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "SELECT 'K', 'entry ' || i FROM n");
    const auto committed = readDatabaseFile("wdsj");
    ASSERT_TRUE(committed);
    crashInTheMiddleOfAWrite();
    ASSERT_TRUE(fs::exists("wdsj.edb-journal"));
    ASSERT_TRUE(makeAutoBackup());
    const std::string copy = autoBackups().at(0).folder + "/wdsj";
    EXPECT_EQ(checkDatabaseFiles(copy), std::vector<std::string>{});
    const auto backedUp = readDatabaseFile(copy);
    ASSERT_TRUE(backedUp);
    EXPECT_EQ(backedUp->records, committed->records);
}

TEST_F(AutoBackups, NoneToRestoreFromIsSaid) {
    restoreAutoBackup();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "还没有自动备份。");
}

}  // namespace
}  // namespace soravel
