// Every action that writes the personal database, undo and redo included but
// not import and copy (which tell something else when the records cannot be
// read), run again and again with the disk failing from its Nth read, write or
// sync on, or refusing only its Nth read, until the action no longer reaches the Nth.
// Each time the program must not crash, and either the action is complete or
// the database's files are byte for byte as before, pass the thorough check
// and the user has been told. A failed save ends the program;
// any other failed action leaves it running with the tree as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "data/layouts.h"
#include "fault_vfs.h"
#include "forms/names.h"
#include "program_run.h"
#include "store/record_store.h"
#include "test_directory.h"
#include "toolkit/toolkit.h"
#include "writing_actions.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

using Records = std::vector<std::vector<std::string>>;
using testing::FaultKind;

using testing::WritingAction;

// Long texts spread the records over many pages, so that an action reads
// pages that showing the selected entry did not.
std::vector<std::string> entry(const std::string& category, const std::string& name) {
    const std::string filler(1000, '.');
    return {category, name, name + "1" + filler, name + "2", "", name + "4" + filler};
}

// Tree items: 0 category K, 1 to 3 its entries a, b and g, 4 category L, 5 its entry e.
const Records kRecords = {entry("K", "a"), entry("K", "b"), entry("K", "g"), entry("L", "e")};

// The writing actions that tell one thing whatever fails.
std::vector<WritingAction> actionsTellingOneThing() {
    std::vector<WritingAction> actions;
    for (const WritingAction& action : testing::writingActions()) {
        if (!action.told.empty()) actions.push_back(action);
    }
    return actions;
}

bool takeSteps(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
        if (!testing::takeStep(step)) return false;
    }
    return true;
}

std::string treeItems() {
    std::string items;
    using ui::kCategoryTree, ui::kMainWindow;
    for (int i = 0; i < itemCount(kMainWindow, kCategoryTree); ++i) {
        items += std::to_string(parentItem(kMainWindow, kCategoryTree, i)) + " " +
                 std::to_string(itemData(kMainWindow, kCategoryTree, i)) + " " +
                 itemText(kMainWindow, kCategoryTree, i) + "\n";
    }
    return items;
}

struct Fault {
    FaultKind kind;
    bool once;  // else the disk keeps failing
    const char* name;
};

// The action in a fresh program, the disk failing at its n-th operation of the
// fault's kind (never for 0). Notes whether the fault fired and what became of
// the tree: as it was, or empty with the database closed when it could not be
// read again.
testing::ProgramRun runAction(const WritingAction& action, const Fault& fault, int n) {
    return testing::runProgram([&](std::vector<std::string>& notes) {
        if (!takeSteps(action.steps)) return false;
        // A failure leaves the files as the steps before left them: for undo
        // and redo, with the action they act on.
        fs::create_directory("prepared");
        for (const auto& name : {"wdsj.edb", "wdsj.edt"}) {
            fs::copy_file(name, fs::path("prepared") / name, fs::copy_options::overwrite_existing);
        }
        const std::string tree = treeItems();
        testing::armFault(fault.kind, n, fault.once);
        const bool acted = testing::takeStep(action.act);
        const bool closed = !isDatabaseOpen("wdsj") && treeItems().empty();
        notes = {testing::faultFired() ? "fired" : "not fired",
                 treeItems() == tree || closed ? "tree as it was" : "tree changed"};
        testing::disarmFaults();
        return acted;
    });
}

const std::vector<std::string> kFiles = {"wdsj.edb", "wdsj.edt"};

// Puts the personal database back as it was before any action, with nothing
// an earlier run left beside it.
void restorePersonalDatabase() {
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.is_regular_file()) fs::remove(entry.path());
    }
    for (const auto& name : kFiles) fs::copy_file(fs::path("pristine") / name, name);
}

// The files as the action found them, after the steps before it.
bool filesAsBefore() {
    for (const auto& name : kFiles) {
        if (testing::fileBytes(name) != testing::fileBytes(fs::path("prepared") / name)) return false;
    }
    return true;
}

// Opens the database as the program would, which rolls back what a failed
// write left behind, and reads its records.
Records recordsAfterReopening(const std::string& what) {
    EXPECT_TRUE(openDatabase("wdsj")) << what << ": " << lastOpenError();
    closeDatabase();
    EXPECT_EQ(checkDatabaseFiles("wdsj"), std::vector<std::string>{}) << what;
    const auto contents = readDatabaseFile("wdsj");
    return contents ? contents->records : Records{};
}

// One test per action, so that the actions run side by side.
class FailedWrites : public ::testing::TestWithParam<WritingAction> {};

TEST_P(FailedWrites, CompletesOrLeavesTheFilesAsTheyWere) {
    const WritingAction& action = GetParam();
    testing::TestDirectory dir;
    ASSERT_TRUE(createDatabase("wdsj", layoutFields(Layout::Therapy)));
    ASSERT_TRUE(openDatabase("wdsj"));
    for (const auto& record : kRecords) ASSERT_TRUE(appendRecord(record));
    closeAllDatabases();
    fs::create_directory("pristine");
    for (const auto& name : kFiles) fs::copy_file(name, fs::path("pristine") / name);
    testing::armFault(FaultKind::Write, 0);  // the program's databases open on the failing layer

    // A refused read leaves the transaction open: an action that went on after
    // it would write the text it could not read back as empty.
    const Fault faults[] = {{FaultKind::Write, false, "writes"},
                            {FaultKind::Write, true, "single writes"},
                            {FaultKind::Sync, false, "syncs"},
                            {FaultKind::Sync, true, "single syncs"},
                            {FaultKind::Read, false, "reads"},
                            {FaultKind::Read, true, "single reads"},
                            {FaultKind::RefusedRead, true, "refused reads"}};
    std::string injected = action.id;
    restorePersonalDatabase();
    const testing::ProgramRun clean = runAction(action, faults[0], 0);
    ASSERT_TRUE(clean.finished) << action.id;
    ASSERT_EQ(clean.errors, std::vector<std::string>{}) << action.id;
    const Records after = recordsAfterReopening(action.id);
    ASSERT_NE(after, readDatabaseFile("prepared/wdsj")->records) << action.id;

    for (const Fault& fault : faults) {
        int fired = 0;
        for (int n = 1;; ++n) {
            const std::string what =
                std::string(action.id) + ", " + fault.name + ", failing number " + std::to_string(n);
            ASSERT_LT(n, 1000) << what << ": the action never gets past the failing disk";
            restorePersonalDatabase();
            const testing::ProgramRun run = runAction(action, fault, n);
            ASSERT_TRUE(run.finished) << what << ": the program crashed or a step could not be taken";
            const bool failed = run.notes.at(0) == "fired";
            const Records seen = recordsAfterReopening(what);
            // Steps that wrote left free pages: a rolled-back write that reused
            // them need not put their old bytes back, so the files are as before
            // when their records are and they pass the thorough check.
            const bool asBefore =
                filesAsBefore() || (action.stepsWrite && seen == readDatabaseFile("prepared/wdsj")->records);
            if (failed && asBefore) {
                // The disk may fail the backup made first, which stops the action there.
                const bool toldAsExpected =
                    run.errors == std::vector<std::string>{action.told} ||
                    (!action.backupTold.empty() && run.errors == std::vector<std::string>{action.backupTold});
                EXPECT_TRUE(toldAsExpected) << what << ": " << (run.errors.empty() ? "nothing" : run.errors.front());
                EXPECT_EQ(run.ended, action.failureEnds) << what;
                if (!action.failureEnds) {
                    EXPECT_EQ(run.notes.at(1), "tree as it was") << what;
                }
            } else {
                EXPECT_EQ(seen, after) << what;
                EXPECT_EQ(run.errors, std::vector<std::string>{}) << what;
                EXPECT_FALSE(run.ended) << what;
            }
            if (!failed) break;
            ++fired;
        }
        injected += std::string(", ") + std::to_string(fired) + " " + fault.name;
    }
    std::cout << "Faults injected: " << injected << "\n";
}

INSTANTIATE_TEST_SUITE_P(EveryWritingAction, FailedWrites, ::testing::ValuesIn(actionsTellingOneThing()),
                         [](const ::testing::TestParamInfo<WritingAction>& info) {
                             return std::string(info.param.id);
                         });

}  // namespace
}  // namespace soravel
