// Writing actions killed at random moments. Every time, the personal
// database must open afterwards, pass the thorough check and hold exactly the
// records from before or exactly those from after the action.
//
// The first test kills "前插" at record 1, which rewrites every record. The
// campaign kills every writing action of the notebook, undo, redo, import and
// copy included, SORAVEL_KILLS times each (3 unless set; scripts/kill_campaign.sh
// runs it with many more). The last test kills the backups and restores, at
// random moments and at each step of the file system in turn, and asks that
// every backup the program lists is whole as well.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "data/auto_backup.h"
#include "data/content_source.h"
#include "data/layouts.h"
#include "driver_lines.h"
#include "driver_process.h"
#include "fixtures.h"
#include "forms/names.h"
#include "maintenance/maintenance.h"
#include "pristine_files.h"
#include "store/record_store.h"
#include "test_directory.h"
#include "writing_actions.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

using Records = std::vector<std::vector<std::string>>;
using Clock = std::chrono::steady_clock;
using testing::DriverProcess;

constexpr int kRecords = 2000;
constexpr int kKills = 60;

// Runs of 40 records: the first category is K, as the writing actions expect.
std::string category(int run) {
    return run == 0 ? "K" : "分类" + std::to_string(run);
}

std::vector<std::string> bigRecord(int i) {
    const std::string n = std::to_string(i);
    return {category(i / 40), "食疗" + n, std::string(120, 'a') + n, "做法" + n, "服法" + n, "功效" + n};
}

void makeLargePersonalDatabase(int records = kRecords) {
    ASSERT_TRUE(createDatabase("wdsj", layoutFields(Layout::Therapy)));
    ASSERT_TRUE(openDatabase("wdsj"));
    {
        Transaction transaction;
        for (int i = 0; i < records; ++i) ASSERT_TRUE(appendRecord(bigRecord(i)));
        ASSERT_TRUE(transaction.commit());
    }
    closeDatabase();
}

// The personal database's files as the campaign found them.
std::optional<testing::PristineFiles> pristine;

// Keeps the personal database's files as they are now, for restoreDatabase.
void keepPristine() {
    pristine.emplace(std::vector<std::string>{"wdsj.edb", "wdsj.edt"});
}

// A fresh copy of the database, with no journal left from before.
void restoreDatabase() {
    pristine->restore();
}

bool leftAJournal() {
    for (const char* name : {"wdsj.edb-journal", "wdsj.edt-journal"}) {
        if (fs::exists(name) && fs::file_size(name) > 0) return true;
    }
    return false;
}

Records recordsOnDisk() {
    EXPECT_TRUE(openDatabase("wdsj")) << lastOpenError();  // rolls back what a killed write left
    closeDatabase();
    EXPECT_EQ(checkDatabaseFiles("wdsj"), std::vector<std::string>{});
    const auto contents = readDatabaseFile("wdsj");
    EXPECT_TRUE(contents) << lastOpenError();
    return contents ? contents->records : Records{};
}

// Starts the program and sends the steps, waiting for each.
void prepare(DriverProcess& program, const std::vector<std::string>& steps) {
    ASSERT_TRUE(program.started());
    for (const std::string& step : steps) {
        program.send(step);
        ASSERT_TRUE(program.finished()) << step;
    }
}

// Kills the program `kills` times at a random moment of the action, the
// moments spread over a little more than the action takes uninterrupted.
// Gives how many kills left a journal, that is, cut a write short.
int killRepeatedly(const std::vector<std::string>& steps, const std::string& act, Clock::duration actTime, int kills,
                   const Records& before, const Records& after) {
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<long> moment(
        0, std::chrono::duration_cast<std::chrono::microseconds>(actTime).count() * 5 / 4);
    int interruptedWrites = 0;
    for (int run = 0; run < kills; ++run) {
        const std::chrono::microseconds delay(moment(random));
        restoreDatabase();
        {
            DriverProcess program;
            prepare(program, steps);
            if (::testing::Test::HasFatalFailure()) return interruptedWrites;
            program.send(act);
            std::this_thread::sleep_for(delay);
            program.kill();
        }
        if (leftAJournal()) ++interruptedWrites;
        const Records seen = recordsOnDisk();
        EXPECT_TRUE(seen == before || seen == after)
            << act << " killed after " << delay.count() << " µs: " << seen.size() << " records";
        if (seen != before && seen != after) break;
    }
    return interruptedWrites;
}

TEST(CrashSafety, KilledInsertionLeavesTheRecordsFromBeforeOrAfter) {
    testing::TestDirectory dir;
    // The program reads its settings from this folder, not the real home's.
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        setenv(variable, dir.path().c_str(), 1);
    }
    makeLargePersonalDatabase();
    keepPristine();
    // The day's backup is made already, so that the kills fall on the save.
    ASSERT_TRUE(makeFirstAutoBackupOfDay());
    const Records before = recordsOnDisk();
    ASSERT_EQ(before.size(), static_cast<size_t>(kRecords));
    Records after = before;
    after.insert(after.begin(), {before[0][0], "新名", "", "", "", ""});
    const testing::WritingAction& insertion = testing::writingAction("InsertBefore");  // at item 1, named 新名
    const std::vector<std::string>& steps = insertion.steps;

    // One save uninterrupted, to learn how long it takes.
    Clock::duration saveTime;
    {
        restoreDatabase();
        DriverProcess program;
        ASSERT_NO_FATAL_FAILURE(prepare(program, steps));
        const auto start = Clock::now();
        program.send(insertion.act);
        ASSERT_TRUE(program.finished());
        saveTime = Clock::now() - start;
    }
    ASSERT_EQ(recordsOnDisk(), after);

    const int interruptedWrites = killRepeatedly(steps, insertion.act, saveTime, kKills, before, after);
    // Most kills must land inside the write, or the test shows nothing.
    EXPECT_GT(interruptedWrites, kKills / 4);
}

int killsPerAction() {
    const char* kills = std::getenv("SORAVEL_KILLS");
    return kills ? std::max(1, std::atoi(kills)) : 3;
}

// Entries to import: new ones in the middle of the notebook and at its end.
void writeImportFile() {
    Records records;
    for (int i = 0; i < 100; ++i) {
        records.push_back({category(i % 10), "导入" + std::to_string(i), "原料", "", "", ""});
    }
    testing::writeBytes("import.toml", writeContentSource("wdsj", "", Layout::Therapy, records));
}

TEST(CrashSafety, EveryWritingActionKilledLeavesTheRecordsFromBeforeOrAfter) {
    testing::TestDirectory dir;
    makeLargePersonalDatabase();
    keepPristine();
    writeImportFile();
    ASSERT_TRUE(testing::buildFixtures({"data"}));
    const int kills = killsPerAction();
    int total = 0, interrupted = 0;
    std::string figures;
    for (const testing::WritingAction& action : testing::writingActions()) {
        // The action uninterrupted: the records on either side of it, and its time.
        restoreDatabase();
        Records before, after;
        Clock::duration actTime;
        {
            DriverProcess program;
            ASSERT_NO_FATAL_FAILURE(prepare(program, action.steps)) << action.id;
            before = recordsOnDisk();
            const auto start = Clock::now();
            program.send(action.act);
            ASSERT_TRUE(program.finished()) << action.id;
            actTime = Clock::now() - start;
            after = recordsOnDisk();
        }
        ASSERT_NE(before, after) << action.id;
        const int cut = killRepeatedly(action.steps, action.act, actTime, kills, before, after);
        ASSERT_FALSE(HasFailure()) << action.id;
        total += kills;
        interrupted += cut;
        figures += std::string(action.id) + ": " + std::to_string(kills) + " kills, " + std::to_string(cut) +
                   " inside a write, " +
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(actTime).count()) +
                   " ms uninterrupted\n";
    }
    std::cout << figures << "Kill campaign: " << total << " kills, " << interrupted
              << " inside a write, every one opening with the records from before or after\n";
}

// The backup folders as a test set them up, put back before each run.
class BackupFolders {
public:
    BackupFolders() {
        fs::create_directory(kKept);
        for (const char* folder : kFolders) fs::copy(folder, kKept / folder, fs::copy_options::recursive);
    }
    void restore() const {
        fs::remove_all(kStaging);
        for (const char* folder : kFolders) {
            fs::remove_all(folder);
            fs::copy(kKept / folder, folder, fs::copy_options::recursive);
        }
    }

private:
    static constexpr const char* kFolders[] = {kAutoBackupFolder, kBackupFolder};
    inline static const fs::path kKept = "backup-folders-kept";
    inline static const fs::path kStaging = "数据库恢复中";
};

// What the next start finds after a kill: the notebook whole with the records
// from before or after, and every backup it would offer or restore whole.
void expectWholeAfterKill(const std::string& what, const Records& before, const Records& after) {
    recoverInterruptedRestore();  // as the next start does first
    const Records seen = recordsOnDisk();
    EXPECT_TRUE(seen == before || seen == after) << what << ": " << seen.size() << " records";
    for (const AutoBackup& backup : autoBackups()) {
        EXPECT_EQ(checkDatabaseFiles(backup.folder + "/wdsj"), std::vector<std::string>{}) << what;
    }
    EXPECT_EQ(checkDatabaseFiles(std::string(kBackupFolder) + "/wdsj"), std::vector<std::string>{}) << what;
}

TEST(CrashSafety, BackupsAndRestoresKilledLeaveWholeBooksAndWholeBackups) {
    testing::TestDirectory dir;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
        setenv(variable, dir.path().c_str(), 1);
    }
    // A smaller notebook is the backup in both places; the larger one is
    // the notebook the actions start from.
    makeLargePersonalDatabase(kRecords / 4);
    ASSERT_TRUE(makeAutoBackup());
    fs::create_directory(kBackupFolder);
    for (const char* name : {"wdsj.edb", "wdsj.edt"}) fs::copy_file(name, fs::path(kBackupFolder) / name);
    for (const char* name : {"wdsj.edb", "wdsj.edt"}) fs::remove(name);
    makeLargePersonalDatabase();
    keepPristine();
    const BackupFolders folders;
    struct Action {
        const char* id;
        std::vector<std::string> steps;
        std::string act;
    };
    const testing::WritingAction& clear = testing::writingAction("Clear");
    const std::vector<Action> actions = {
        {"Backup", {}, testing::line::menu(ui::kFileMenu, ui::kBackupItem)},
        {"Restore", {"answer yes"}, testing::line::menu(ui::kFileMenu, ui::kRestoreItem)},
        {"RestoreAuto",
         {"answer choose 0", "answer yes"},
         testing::line::menu(ui::kFileMenu, ui::kRestoreAutoBackupItem)},
        {"Clear", clear.steps, clear.act},
    };
    const int kills = killsPerAction();
    int randomKills = 0, stepKills = 0;
    std::string figures;
    for (const Action& action : actions) {
        SCOPED_TRACE(action.id);
        const auto reset = [&] {
            restoreDatabase();
            folders.restore();
        };
        reset();
        Records before, after;
        Clock::duration actTime;
        {
            DriverProcess program;
            ASSERT_NO_FATAL_FAILURE(prepare(program, action.steps));
            before = recordsOnDisk();
            const auto start = Clock::now();
            program.send(action.act);
            ASSERT_TRUE(program.finished());
            actTime = Clock::now() - start;
        }
        after = recordsOnDisk();
        std::random_device seed;
        std::mt19937 random(seed());
        std::uniform_int_distribution<long> moment(
            0, std::chrono::duration_cast<std::chrono::microseconds>(actTime).count() * 5 / 4);
        for (int run = 0; run < kills && !HasFailure(); ++run) {
            reset();
            const std::chrono::microseconds delay(moment(random));
            {
                DriverProcess program;
                ASSERT_NO_FATAL_FAILURE(prepare(program, action.steps));
                program.send(action.act);
                std::this_thread::sleep_for(delay);
                program.kill();
            }
            expectWholeAfterKill("killed after " + std::to_string(delay.count()) + " µs", before, after);
        }
        // A kill just before each sync, rename and removal of a file in turn,
        // until the action runs to its end.
        int steps = 0;
        for (bool killed = true; killed && !HasFailure();) {
            reset();
            {
                DriverProcess program;
                ASSERT_NO_FATAL_FAILURE(prepare(program, action.steps));
                ASSERT_TRUE(program.run("killat " + std::to_string(steps + 1)).empty());
                program.send(action.act);
                killed = !program.finished();
            }
            if (killed) {
                ++steps;
                expectWholeAfterKill("killed at file step " + std::to_string(steps), before, after);
            }
        }
        ASSERT_GT(steps, 0);
        randomKills += kills;
        stepKills += steps;
        figures += std::string(action.id) + ": " + std::to_string(kills) + " kills at random moments, " +
                   std::to_string(steps) + " at each step of the file system, " +
                   std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(actTime).count()) +
                   " ms uninterrupted\n";
    }
    std::cout << figures << "Backups and restores: " << randomKills << " random kills and " << stepKills
              << " at file steps, each leaving the notebook and every backup whole\n";
}

}  // namespace
}  // namespace soravel
