// The notebook's history on real record-store files: an action, undo, redo
// and undo again leave the records as they should be and the files whole,
// the history offers the captions and gives back the selections it was
// given, and a failed write changes neither the records nor the history.
#include "data/notebook_history.h"

#include <gtest/gtest.h>

#include <functional>

#include "data/personal_book.h"
#include "fault_vfs.h"
#include "fixtures.h"
#include "store/record_store.h"
#include "test_directory.h"

namespace soravel {
namespace {

using testing::FaultKind;

class NotebookHistory : public ::testing::Test {
protected:
    void SetUp() override {
        clearNotebookHistory();
        ASSERT_TRUE(testing::buildFixtures({"wdsj-entries"}));
        ASSERT_TRUE(openDatabase("wdsj"));
    }
    void TearDown() override {
        testing::disarmFaults();
        closeAllDatabases();
        clearNotebookHistory();
    }

    static Records records() { return readAllRecords().value_or(Records{}); }
    // Records `caption` taken with item `selected` shown selected: `change`
    // makes the records the action wants from those there are.
    static bool act(const std::string& caption, int selected, const std::function<void(Records&)>& change) {
        const Records current = records();
        Records desired = current;
        change(desired);
        return recordNotebookAction(caption, selected, [&] { return rewriteRecords(current, desired); });
    }

    testing::TestDirectory dir;
};

struct Change {
    const char* name;
    std::function<void(Records&)> change;
};

// Records of wdsj-entries: K a, K b, K g, K h, g, L e. Changes at its front,
// in its middle and at its end, as the writing actions make them.
const std::vector<std::string> kNewEntry = {"K", "n", "", "", "", ""};
const Change kChanges[] = {
    {"insert at the front", [](Records& r) { r.insert(r.begin(), kNewEntry); }},
    {"insert in the middle", [](Records& r) { r.insert(r.begin() + 2, kNewEntry); }},
    {"append", [](Records& r) { r.push_back(kNewEntry); }},
    {"edit one field", [](Records& r) { r[1][2] = "新原料"; }},
    {"rename a category", [](Records& r) { r[0][0] = r[1][0] = r[2][0] = r[3][0] = "新K"; }},
    {"swap two", [](Records& r) { std::swap(r[1], r[2]); }},
    {"delete the last", [](Records& r) { r.pop_back(); }},
    {"delete a run", [](Records& r) { r.erase(r.begin(), r.begin() + 4); }},
    {"empty", [](Records& r) { r.clear(); }},
};

TEST_F(NotebookHistory, EachChangeUndoneRedoneAndUndoneAgainLeavesTheRecordsAsBefore) {
    for (const Change& change : kChanges) {
        SCOPED_TRACE(change.name);
        clearNotebookHistory();
        const Records before = records();
        ASSERT_TRUE(act("编辑", 2, change.change));
        const Records after = records();
        ASSERT_NE(after, before);
        EXPECT_EQ(nextUndo(), "编辑");
        EXPECT_EQ(nextRedo(), std::nullopt);

        EXPECT_EQ(undoNotebookAction(5), 2);
        EXPECT_EQ(records(), before);
        EXPECT_EQ(nextUndo(), std::nullopt);
        EXPECT_EQ(nextRedo(), "编辑");
        EXPECT_EQ(redoNotebookAction(), 5);
        EXPECT_EQ(records(), after);
        EXPECT_EQ(undoNotebookAction(7), 2);
        EXPECT_EQ(records(), before);
        EXPECT_EQ(checkDatabaseFiles("wdsj"), std::vector<std::string>{});
    }
}

TEST_F(NotebookHistory, ActionsAreUndoneLastFirstAndANewActionDropsTheRedo) {
    const Records untouched = records();
    ASSERT_TRUE(act("添加", 1, [](Records& r) { r.push_back({"M", "n", "", "", "", ""}); }));
    const Records added = records();
    ASSERT_TRUE(act("删除", 3, [](Records& r) { r.erase(r.begin()); }));
    EXPECT_EQ(nextUndo(), "删除");
    EXPECT_EQ(undoNotebookAction(-1), 3);
    EXPECT_EQ(records(), added);
    EXPECT_EQ(nextUndo(), "添加");
    EXPECT_EQ(nextRedo(), "删除");
    EXPECT_EQ(undoNotebookAction(-1), 1);
    EXPECT_EQ(records(), untouched);
    EXPECT_EQ(nextRedo(), "添加");

    ASSERT_TRUE(act("上移", 2, [](Records& r) { std::swap(r[1], r[2]); }));
    EXPECT_EQ(nextUndo(), "上移");
    EXPECT_EQ(nextRedo(), std::nullopt);
    EXPECT_EQ(redoNotebookAction(), std::nullopt);
}

TEST_F(NotebookHistory, AnActionThatChangesNothingIsNotOffered) {
    EXPECT_TRUE(act("编辑", 2, [](Records&) {}));
    EXPECT_EQ(nextUndo(), std::nullopt);
}

TEST_F(NotebookHistory, AFailedWriteChangesNeitherTheRecordsNorTheHistory) {
    ASSERT_TRUE(act("添加", 1, [](Records& r) { r.push_back({"M", "n", "", "", "", ""}); }));
    const Records added = records();

    // The action's own writes refuse: its first write already happened.
    EXPECT_FALSE(recordNotebookAction("删除", 2, [] {
        deleteRecords();
        return false;
    }));
    EXPECT_EQ(records(), added);
    EXPECT_EQ(nextUndo(), "添加");

    // The disk fails under the action, the undo and the redo.
    closeDatabase();
    testing::armFault(FaultKind::Write, 0);  // the database opens on the failing layer
    ASSERT_TRUE(openDatabase("wdsj"));
    testing::armFault(FaultKind::Write, 1);
    EXPECT_FALSE(act("删除", 2, [](Records& r) { r.erase(r.begin()); }));
    EXPECT_TRUE(testing::faultFired());
    testing::disarmFaults();
    EXPECT_EQ(records(), added);
    EXPECT_EQ(nextUndo(), "添加");

    testing::armFault(FaultKind::Write, 1);
    EXPECT_EQ(undoNotebookAction(4), std::nullopt);
    testing::disarmFaults();
    EXPECT_EQ(records(), added);
    EXPECT_EQ(nextUndo(), "添加");
    EXPECT_EQ(nextRedo(), std::nullopt);

    ASSERT_EQ(undoNotebookAction(4), 1);
    const Records untouched = records();
    testing::armFault(FaultKind::Write, 1);
    EXPECT_EQ(redoNotebookAction(), std::nullopt);
    testing::disarmFaults();
    EXPECT_EQ(records(), untouched);
    EXPECT_EQ(nextRedo(), "添加");
    EXPECT_EQ(checkDatabaseFiles("wdsj"), std::vector<std::string>{});
}

TEST_F(NotebookHistory, NothingIsWrittenWhereNoTransactionCanBegin) {
    closeDatabase();
    ASSERT_TRUE(openDatabase("wdsj", Access::ReadOnly));
    EXPECT_FALSE(act("添加", 1, [](Records& r) { r.push_back({"M", "n", "", "", "", ""}); }));
    EXPECT_EQ(nextUndo(), std::nullopt);
}

TEST_F(NotebookHistory, RecordsChangedBehindTheHistoryAreNotUndone) {
    ASSERT_TRUE(act("编辑", 1, [](Records& r) { r[1][2] = "新原料"; }));
    const Records edited = records();
    Records changed = edited;
    changed[1][2] = "别的";
    {
        Transaction transaction;
        ASSERT_TRUE(rewriteRecords(edited, changed) && transaction.commit());
    }
    EXPECT_EQ(undoNotebookAction(-1), std::nullopt);
    EXPECT_EQ(records(), changed);
    EXPECT_EQ(nextUndo(), "编辑");
}

TEST_F(NotebookHistory, ClearingForgetsEveryAction) {
    ASSERT_TRUE(act("添加", 1, [](Records& r) { r.push_back({"M", "n", "", "", "", ""}); }));
    ASSERT_TRUE(act("删除", 1, [](Records& r) { r.erase(r.begin()); }));
    ASSERT_EQ(undoNotebookAction(-1), 1);
    clearNotebookHistory();
    EXPECT_EQ(nextUndo(), std::nullopt);
    EXPECT_EQ(nextRedo(), std::nullopt);
    EXPECT_EQ(undoNotebookAction(-1), std::nullopt);
    EXPECT_EQ(redoNotebookAction(), std::nullopt);
}

}  // namespace
}  // namespace soravel
