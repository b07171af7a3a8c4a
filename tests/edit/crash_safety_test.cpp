// Writing actions killed at random moments. Every time, the personal
// database must open afterwards, pass the thorough check and hold exactly the
// records from before or exactly those from after the action.
//
// The first test kills "前插" at record 1, which rewrites every record. The
// campaign kills every writing action of the notebook, undo, redo, import and
// copy included, SORAVEL_KILLS times each (3 unless set; scripts/kill_campaign.sh
// runs it with many more).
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
#include "driver_process.h"
#include "fixtures.h"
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

void makeLargePersonalDatabase() {
    ASSERT_TRUE(createDatabase("wdsj", layoutFields(Layout::Therapy)));
    ASSERT_TRUE(openDatabase("wdsj"));
    {
        Transaction transaction;
        for (int i = 0; i < kRecords; ++i) ASSERT_TRUE(appendRecord(bigRecord(i)));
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

}  // namespace
}  // namespace soravel
