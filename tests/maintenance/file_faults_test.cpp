// Backup and restore when files fail them: a restore either replaces every
// working file or none, and a backup never reports a failed copy as done.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <map>

#include "data/auto_backup.h"
#include "fixtures.h"
#include "forms/names.h"
#include "maintenance/maintenance.h"
#include "program_run.h"
#include "scripted_dialogs.h"
#include "store/files.h"
#include "store/record_store.h"
#include "test_directory.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

using testing::fileBytes;
using testing::writeBytes;

struct Message {
    std::string text;
    MessageKind kind;
    std::string title;
    bool operator==(const Message&) const = default;
};

// Every file and folder under the working directory with its bytes, the
// backup folders left out.
std::map<std::string, std::string> workingFiles() {
    std::map<std::string, std::string> files;
    for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator(); ++it) {
        if (it->path() == fs::path(".") / kBackupFolder || it->path() == fs::path(".") / kAutoBackupFolder) {
            it.disable_recursion_pending();
        } else {
            files[it->path().string()] = it->is_directory() ? "<folder>" : fileBytes(it->path());
        }
    }
    return files;
}

void buildDatabases(const std::string& folder) {
    ASSERT_TRUE(testing::buildFixtures({"data", "swsj", "xksj", "wdsj-runs"}, folder));
}

class FileFaults : public ::testing::Test {
protected:
    void SetUp() override {
        setDialogHook(&dialogs);
        buildDatabases(".");
    }
    void TearDown() override {
        setDialogHook(nullptr);
        setCopyFaultHook(nullptr);
        closeAllDatabases();
        useStoreContext(ui::kMainWindow);
    }
    // The main window on the personal database's third record, and the
    // incompatibility window on its own database.
    void openAsTheWindowsDo() {
        useStoreContext(ui::kIncompatibilityWindow);
        ASSERT_TRUE(openDatabase("xksj"));
        useStoreContext(ui::kMainWindow);
        ASSERT_TRUE(openDatabase("wdsj"));
        goToRecord(3);
    }
    // The messages shown, every question answered Yes.
    std::vector<Message> messages() const {
        std::vector<Message> out;
        for (const auto& dialog : dialogs.shown) {
            if (dialog.message) out.push_back({dialog.text, *dialog.message, dialog.title});
        }
        return out;
    }
    testing::TestDirectory dir;
    testing::ScriptedDialogs dialogs{Answer::Yes};
};

struct RestoreFault {
    const char* name;
    std::function<void()> arrange;  // spoils the backup folder or the working directory
};

void PrintTo(const RestoreFault& fault, std::ostream* out) {
    *out << fault.name;
}

class RestoreFaults : public FileFaults, public ::testing::WithParamInterface<RestoreFault> {};

TEST_P(RestoreFaults, LeaveEveryWorkingFileAsItWasAndReopenTheDatabases) {
    buildDatabases(kBackupFolder);
    GetParam().arrange();
    openAsTheWindowsDo();
    const auto before = workingFiles();

    restoreDatabases();

    EXPECT_EQ(workingFiles(), before);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0].kind, MessageKind::Question);
    EXPECT_EQ(messages()[1], (Message{"数据恢复失败！数据库文件未被改动。", MessageKind::Error, "错误"}));
    EXPECT_EQ(storeContext(), ui::kMainWindow);
    EXPECT_EQ(recordNumber(), 3);
    EXPECT_EQ(readField(1), "B");
    useStoreContext(ui::kIncompatibilityWindow);
    EXPECT_TRUE(isDatabaseOpen("xksj"));
    EXPECT_EQ(recordCount(), readDatabaseFile("xksj")->records.size());
}

const std::string backup = std::string(kBackupFolder) + "/";

INSTANTIATE_TEST_SUITE_P(
    Restore, RestoreFaults,
    ::testing::Values(
        RestoreFault{"DamagedRecordFile", [] { writeBytes(backup + "data.edb", std::string(4096, 'x')); }},
        RestoreFault{"TruncatedLongTextFile",
                     [] { fs::resize_file(backup + "swsj.edt", fs::file_size(backup + "swsj.edt") / 2); }},
        RestoreFault{"MissingLongTextFile", [] { fs::remove(backup + "swsj.edt"); }},
        RestoreFault{
            "LongTextFileOfAnotherDatabase",
            [] { fs::copy_file(backup + "data.edt", backup + "wdsj.edt", fs::copy_options::overwrite_existing); }},
        RestoreFault{"LongTextFileWithoutItsDatabase", [] { fs::copy_file(backup + "data.edt", backup + "xksj.edt"); }},
        RestoreFault{"CopyFailsHalfWay",
                     [] { setCopyFaultHook([](const std::string& target) { return target.ends_with("swsj.edb"); }); }},
        // What an earlier restore, cut off, had set aside is kept.
        RestoreFault{"WorkingFilesSetAsideEarlier",
                     [] {
                         fs::create_directory("数据库恢复中");
                         writeBytes("数据库恢复中/wdsj.edb.old", "a working file set aside");
                     }},
        // A file cannot take its place: the ones moved before it go back, a
        // journal with them.
        RestoreFault{"WorkingNameTakenByAFolder",
                     [] {
                         writeBytes("data.edb-journal", "journal");
                         fs::remove("swsj.edt");
                         fs::create_directory("swsj.edt");
                         writeBytes("swsj.edt/keep", "kept");
                     }}),
    [](const ::testing::TestParamInfo<RestoreFault>& info) { return std::string(info.param.name); });

TEST_F(FileFaults, RestoreClosesTheDatabasesOfEveryWindowAndReplacesEveryFileWithItsJournal) {
    buildDatabases(kBackupFolder);
    openAsTheWindowsDo();
    writeBytes("data.edb-journal", "left by an interrupted write to the file being replaced");

    const std::string replaced = fileBytes("wdsj.edb");

    restoreDatabases();

    EXPECT_FALSE(fs::exists("data.edb-journal"));
    const auto shown = messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].kind, MessageKind::Question);
    EXPECT_EQ(std::vector<Message>(shown.begin() + 1, shown.end()),
              (std::vector<Message>{{"数据恢复完毕！", MessageKind::Plain, ""},
                                    {"请重新启动软件！", MessageKind::Information, "系统提示！"}}));
    // The personal book it replaced is kept as an automatic backup.
    const auto kept = autoBackups();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(fileBytes(kept[0].folder + "/wdsj.edb"), replaced);
    EXPECT_FALSE(isDatabaseOpen("wdsj"));
    EXPECT_FALSE(isDatabaseOpen("xksj"));
    for (const auto& name : findFiles(kBackupFolder, kDatabaseFiles)) {
        EXPECT_EQ(fileBytes(name), fileBytes(backup + name)) << name;
    }
    EXPECT_EQ(findFiles(".", "*"), findFiles(kBackupFolder, "*"));
}

TEST_F(FileFaults, NoToTheRestoreQuestionLeavesEveryFileAsItWas) {
    buildDatabases(kBackupFolder);
    openAsTheWindowsDo();
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        before[entry.path().string()] = entry.is_directory() ? "<folder>" : fileBytes(entry.path());
    }
    dialogs.queue.push_back({"no", ""});

    restoreDatabases();

    std::map<std::string, std::string> after;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        after[entry.path().string()] = entry.is_directory() ? "<folder>" : fileBytes(entry.path());
    }
    EXPECT_TRUE(after == before);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].kind, MessageKind::Question);
    EXPECT_TRUE(isDatabaseOpen("wdsj"));
}

TEST_F(FileFaults, AStartAfterARestoreCutOffMidSwapPutsTheSetAsideFilesBack) {
    const auto before = workingFiles();
    writeBytes("wdsj.edb-journal", "journal of an interrupted write");
    const auto withJournal = workingFiles();
    // The restore had set the personal pair and its journal aside and placed one new file.
    fs::create_directory("数据库恢复中");
    for (const char* name : {"wdsj.edb", "wdsj.edt", "wdsj.edb-journal"}) {
        fs::rename(name, std::string("数据库恢复中/") + name + ".old");
    }
    writeBytes("wdsj.edb", "the backup's copy, placed before the cut");

    recoverInterruptedRestore();

    EXPECT_TRUE(workingFiles() == withJournal);
    fs::remove("wdsj.edb-journal");
    recoverInterruptedRestore();  // nothing left to do
    EXPECT_TRUE(workingFiles() == before);
}

// Cut off while it cleared away the files it replaced, a restore whose swap
// was complete keeps the restored pair: no set-aside file comes back beside
// one of them. Cut off before the swap was complete, a file it placed where
// there was none goes with the rest of the swap.
TEST_F(FileFaults, AStartAfterARestoreCutOffKeepsOnePairWhole) {
    fs::create_directory("数据库恢复中");
    writeBytes("数据库恢复中/swap.txt", "wdsj.edb\nwdsj.edt\n");
    fs::rename("wdsj.edt", "数据库恢复中/wdsj.edt.old");  // its .edb twin was removed before the cut
    writeBytes("wdsj.edb", "restored record file");
    writeBytes("wdsj.edt", "restored long texts");
    writeBytes("数据库恢复中/done.txt", "");
    recoverInterruptedRestore();
    EXPECT_EQ(fileBytes("wdsj.edb"), "restored record file");
    EXPECT_EQ(fileBytes("wdsj.edt"), "restored long texts");
    EXPECT_FALSE(fs::exists("数据库恢复中"));

    const auto before = workingFiles();
    fs::create_directory("数据库恢复中");
    writeBytes("数据库恢复中/swap.txt", "swsj.edb\nnew.edt\n");
    fs::rename("swsj.edb", "数据库恢复中/swsj.edb.old");
    writeBytes("swsj.edb", "the backup's copy");
    writeBytes("new.edt", "a file the backup had and the folder had not");
    recoverInterruptedRestore();
    EXPECT_TRUE(workingFiles() == before);
    EXPECT_FALSE(fs::exists("数据库恢复中"));
}

TEST_F(FileFaults, BackupIntoAFolderThatCannotBeMadeNamesEveryFile) {
    writeBytes(kBackupFolder, "a file of that name");

    backupDatabases();

    EXPECT_EQ(
        messages(),
        (std::vector<Message>{{"数据备份失败！\ndata.edb\ndata.edt\nswsj.edb\nswsj.edt\nwdsj.edb\nwdsj.edt\nxksj.edb",
                               MessageKind::Error, "错误"}}));
    EXPECT_EQ(fileBytes(kBackupFolder), "a file of that name");
}

TEST_F(FileFaults, BackupCopyFailingHalfWayKeepsTheEarlierBackup) {
    backupDatabases();
    const std::string earlier = fileBytes(backup + "wdsj.edb") + fileBytes(backup + "wdsj.edt");
    ASSERT_TRUE(openDatabase("wdsj"));
    {
        Transaction transaction;
        emptyDatabase();
        ASSERT_TRUE(transaction.commit());
    }
    setCopyFaultHook([](const std::string& target) { return target.find("wdsj.edt") != std::string::npos; });

    backupDatabases();

    EXPECT_EQ(messages().back(), (Message{"数据备份失败！\nwdsj.edt", MessageKind::Error, "错误"}));
    EXPECT_EQ(fileBytes(backup + "wdsj.edb") + fileBytes(backup + "wdsj.edt"), earlier);
    EXPECT_EQ(findFiles(kBackupFolder, "*.part"), std::vector<std::string>{});
}

TEST_F(FileFaults, BackupWaitsForAnOpenWrite) {
    ASSERT_TRUE(openDatabase("wdsj"));
    Transaction transaction;
    emptyDatabase();

    backupDatabases();

    EXPECT_EQ(messages(), (std::vector<Message>{{"数据备份失败！", MessageKind::Error, "错误"}}));
    EXPECT_FALSE(fs::exists(kBackupFolder));
}

// A full disk, made with the file-size limit of the program's process: a
// write that would take a file past the limit fails as on a full disk.
constexpr rlim_t kFileLimit = 64 * 1024;

// Gives the personal database in `folder` an entry too long for the limit.
void growPersonalDatabase(const std::string& folder) {
    ASSERT_TRUE(openDatabase(folder + "/wdsj"));
    ASSERT_TRUE(appendRecord({"长", "长", std::string(2 * kFileLimit, 'x')}));
    closeAllDatabases();
}

struct DiskFull {
    const char* name;
    std::function<void()> arrange;  // after the working databases are built
    std::function<bool()> prepare;  // the user's steps before the disk is full
    std::function<bool()> act;
    std::string told;
    bool ends;
};

void PrintTo(const DiskFull& full, std::ostream* out) {
    *out << full.name;
}

class DiskFullUnder : public FileFaults, public ::testing::WithParamInterface<DiskFull> {};

// The user is told, and nothing is lost: the working files are as they were,
// and each database in the backup folder is whole, both its files as the
// earlier backup had them or both as they are in the working directory.
TEST_P(DiskFullUnder, TellsAndLosesNothing) {
    const DiskFull& full = GetParam();
    full.arrange();
    const auto working = workingFiles();
    std::map<std::string, std::string> earlier;
    for (const auto& name : findFiles(kBackupFolder, "*")) earlier[name] = fileBytes(backup + name);

    const testing::ProgramRun run = testing::runProgram([&](std::vector<std::string>&) {
        if (!full.prepare()) return false;
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{kFileLimit, kFileLimit};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0 && full.act();
    });

    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.errors, std::vector<std::string>{full.told});
    EXPECT_EQ(run.ended, full.ends);
    EXPECT_EQ(workingFiles(), working);
    for (const auto& name : findFiles(kBackupFolder, "*.edb")) {
        const std::string base = name.substr(0, name.size() - 4);
        auto pair = [&](const std::function<std::string(const std::string&)>& bytes) {
            return bytes(base + ".edb") + "|" + bytes(base + ".edt");
        };
        const std::string kept = pair([&](const std::string& file) { return fileBytes(backup + file); });
        EXPECT_TRUE(kept == pair([&](const std::string& file) { return earlier[file]; }) ||
                    kept == pair([&](const std::string& file) { return fileBytes(file); }))
            << base << " is a mix of two backups";
    }
}

INSTANTIATE_TEST_SUITE_P(
    DiskFull, DiskFullUnder,
    ::testing::Values(DiskFull{"Save", [] {},
                               [] {
                                   return testing::click(ui::kPersonalBookButton) &&
                                          testing::clickToolbar(ui::EditAction::Add) &&
                                          testing::type(ui::kTherapyCategory, "长") &&
                                          testing::type(ui::kIngredients, std::string(kFileLimit, 'x'));
                               },
                               [] { return testing::click(ui::kTherapySaveButton); }, "错误： 添加记录失败！", true},
                      DiskFull{"Backup",
                               [] {
                                   buildDatabases(kBackupFolder);
                                   growPersonalDatabase(".");
                               },
                               [] { return true; }, [] { return testing::clickToolbar(ui::MainTool::Backup); },
                               "错误 数据备份失败！\nwdsj.edt", false},
                      DiskFull{"Restore",
                               [] {
                                   buildDatabases(kBackupFolder);
                                   growPersonalDatabase(kBackupFolder);
                               },
                               [] { return true; }, [] { return testing::clickToolbar(ui::MainTool::Restore); },
                               "错误 数据恢复失败！数据库文件未被改动。", false}),
    [](const ::testing::TestParamInfo<DiskFull>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace soravel
