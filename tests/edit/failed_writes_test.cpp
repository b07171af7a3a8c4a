// Every action that writes the personal database, undo and redo included, run
// again and again with the disk failing from its Nth read, write or sync on,
// or refusing only its Nth read, until the action no longer reaches the Nth.
// Each time the program must not crash, and either the action is complete or
// the database's files are byte for byte as before, pass the thorough check
// and the user has been told. A failed save ends the program;
// any other failed action leaves it running with the tree as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>

#include "data/layouts.h"
#include "fault_vfs.h"
#include "program_run.h"
#include "store/record_store.h"
#include "test_directory.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

using Records = std::vector<std::vector<std::string>>;
using testing::FaultKind;
using testing::type;

struct Action {
    const char* id;  // the test's name
    const char* name;
    std::function<bool()> prepare;  // the user's steps before the one that writes
    std::function<bool()> act;      // the step that writes
    const char* told;               // what a failure says
    bool failureEnds;
    // The steps before wrote, leaving free pages: a rolled-back write that
    // reused them need not put their old bytes back, so the files are as
    // before when their records are and they pass the thorough check.
    bool stepsWrote = false;
};

bool editToolbar(int button) {
    return testing::clickToolbar("工具条2", button);
}
bool save() {
    return testing::click("按钮4");
}
bool selectThen(int item, int button) {
    return testing::select(item) && editToolbar(button);
}

// Long texts spread the records over many pages, so that an action reads
// pages that showing the selected entry did not.
std::vector<std::string> entry(const std::string& category, const std::string& name) {
    const std::string filler(1000, '.');
    return {category, name, name + "1" + filler, name + "2", "", name + "4" + filler};
}

// Tree items: 0 category K, 1 to 3 its entries a, b and g, 4 category L, 5 its entry e.
const Records kRecords = {entry("K", "a"), entry("K", "b"), entry("K", "g"), entry("L", "e")};

const Action kActions[] = {
    {"Add", "添加",
     [] { return editToolbar(0) && type("编辑框8", "M") && type("编辑框7", "n") && type("编辑框9", "n1"); }, save,
     "错误： 添加记录失败！", true},
    {"Edit", "编辑", [] { return selectThen(2, 1) && type("编辑框9", "新原料"); }, save, "记录错误 修改记录失败！",
     true},
    {"EditCategory", "编辑 category", [] { return selectThen(0, 1) && type("编辑框8", "新K"); }, save,
     "记录错误 修改记录失败！", true},
    {"InsertBefore", "前插", [] { return selectThen(1, 2) && type("编辑框7", "n"); }, save, "记录错误 修改记录失败！",
     true},
    {"InsertAfter", "后插", [] { return selectThen(1, 3) && type("编辑框7", "n"); }, save, "记录错误 修改记录失败！",
     true},
    {"MoveUp", "上移", [] { return testing::select(2); }, [] { return editToolbar(4); }, "记录错误 修改记录失败！",
     false},
    {"MoveDown", "下移", [] { return testing::select(2); }, [] { return editToolbar(5); }, "记录错误 修改记录失败！",
     false},
    {"LevelUp", "上调", [] { return testing::select(2); }, [] { return editToolbar(6); }, "记录错误 修改记录失败！",
     false},
    {"LevelDown", "下调", [] { return testing::select(0); }, [] { return editToolbar(7); }, "记录错误 修改记录失败！",
     false},
    {"DeleteEntry", "删除 entry", [] { return testing::select(2); }, [] { return editToolbar(8); },
     "记录错误 修改记录失败！", false},
    {"DeleteCategory", "删除 category", [] { return testing::select(0); }, [] { return editToolbar(8); },
     "记录错误 修改记录失败！", false},
    {"Clear", "清空", [] { return true; }, [] { return testing::clickToolbar("工具条1", 6); },
     "错误 我的家庭食疗数据库清空失败！", false},
    {"Undo", "撤销", [] { return testing::select(2) && editToolbar(8); },
     [] { return testing::clickMenu("编辑", "撤销"); }, "记录错误 修改记录失败！", false, true},
    {"Redo", "重做", [] { return testing::select(2) && editToolbar(8) && testing::clickMenu("编辑", "撤销"); },
     [] { return testing::clickMenu("编辑", "重做"); }, "记录错误 修改记录失败！", false, true},
};

std::string treeItems() {
    std::string items;
    for (int i = 0; i < itemCount("main", "树型框1"); ++i) {
        items += std::to_string(parentItem("main", "树型框1", i)) + " " +
                 std::to_string(itemData("main", "树型框1", i)) + " " + itemText("main", "树型框1", i) + "\n";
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
testing::ProgramRun runAction(const Action& action, const Fault& fault, int n) {
    return testing::runProgram([&](std::vector<std::string>& notes) {
        if (!testing::click("图形按钮4") || !action.prepare()) return false;
        // A failure leaves the files as the steps before left them: for undo
        // and redo, with the action they act on.
        fs::create_directory("prepared");
        for (const auto& name : {"wdsj.edb", "wdsj.edt"}) {
            fs::copy_file(name, fs::path("prepared") / name, fs::copy_options::overwrite_existing);
        }
        const std::string tree = treeItems();
        testing::armFault(fault.kind, n, fault.once);
        const bool acted = action.act();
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

void PrintTo(const Action& action, std::ostream* out) {
    *out << action.id;
}

// One test per action, so that the actions run side by side.
class FailedWrites : public ::testing::TestWithParam<Action> {};

TEST_P(FailedWrites, CompletesOrLeavesTheFilesAsTheyWere) {
    const Action& action = GetParam();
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
    std::string injected = action.name;
    restorePersonalDatabase();
    const testing::ProgramRun clean = runAction(action, faults[0], 0);
    ASSERT_TRUE(clean.finished) << action.name;
    ASSERT_EQ(clean.errors, std::vector<std::string>{}) << action.name;
    const Records after = recordsAfterReopening(action.name);
    ASSERT_NE(after, readDatabaseFile("prepared/wdsj")->records) << action.name;

    for (const Fault& fault : faults) {
        int fired = 0;
        for (int n = 1;; ++n) {
            const std::string what =
                std::string(action.name) + ", " + fault.name + ", failing number " + std::to_string(n);
            ASSERT_LT(n, 1000) << what << ": the action never gets past the failing disk";
            restorePersonalDatabase();
            const testing::ProgramRun run = runAction(action, fault, n);
            ASSERT_TRUE(run.finished) << what << ": the program crashed or a step could not be taken";
            const bool failed = run.notes.at(0) == "fired";
            const Records seen = recordsAfterReopening(what);
            const bool asBefore =
                filesAsBefore() || (action.stepsWrote && seen == readDatabaseFile("prepared/wdsj")->records);
            if (failed && asBefore) {
                EXPECT_EQ(run.errors, std::vector<std::string>{action.told}) << what;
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

INSTANTIATE_TEST_SUITE_P(EveryWritingAction, FailedWrites, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<Action>& info) { return std::string(info.param.id); });

}  // namespace
}  // namespace soravel
