// When the disk fails under an edit, the whole action is undone: the records
// on disk and the tree are as before. A move, level move or deletion says so
// and the program goes on; a failed save says so and ends the program.
#include <gtest/gtest.h>

#include "../platform/fault_vfs.h"
#include "app/program.h"
#include "data/layouts.h"
#include "platform/driver_support.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"
#include "test_directory.h"

namespace soravel {
namespace {

using Records = std::vector<std::vector<std::string>>;

// Answers every question with Yes and every input box with a new name.
struct Answers : DialogHook {
    std::vector<std::string> errors;
    int message(const std::string& text, int flags, const std::optional<std::string>& title) override {
        if (flags == kMessageError) errors.push_back(title.value_or("") + " " + text);
        return kAnswerYes;
    }
    std::optional<std::string> input(const std::string&, const std::string&) override { return "新"; }
};

std::vector<std::string> treeItems() {
    std::vector<std::string> items;
    for (int i = 0; i < itemCount("main", "树型框1"); ++i) {
        items.push_back(std::to_string(parentItem("main", "树型框1", i)) + " " +
                        std::to_string(itemData("main", "树型框1", i)) + " " + itemText("main", "树型框1", i));
    }
    return items;
}

Records recordsOnDisk() {
    const auto contents = readDatabaseFile("wdsj");
    return contents ? contents->records : Records{};
}

TEST(FailedWrites, UndoTheWholeAction) {
    testing::TestDirectory dir;
    const Records original = {{"K", "a", "a1", "a2", "a3", "a4"},
                              {"K", "b", "b1", "", "", ""},
                              {"K", "g", "g1", "", "", ""},
                              {"L", "e", "", "", "", "e4"}};
    ASSERT_TRUE(createDatabase("wdsj", layoutFields(Layout::Therapy)));
    testing::armFault(testing::FaultKind::Write, 0);  // databases opened from now on can be made to fail
    static int argc = 1;
    static char name[] = "soravel_tests";
    static char* argv[] = {name, nullptr};
    driver::startToolkit(argc, argv);
    Answers answers;
    setDialogHook(&answers);
    startProgram();
    std::string error;
    ASSERT_TRUE(driver::click("main", "图形按钮4", error)) << error;
    for (const auto& record : original) ASSERT_TRUE(appendRecord(record));

    struct Case {
        const char* action;
        int item, button;
    };
    // Item 0 is category K, 1 to 3 its entries a, b, g.
    const Case changes[] = {
        {"上移", 2, 4}, {"上调", 2, 6}, {"下调", 0, 7}, {"删除 entry", 2, 8}, {"删除 category", 0, 8}};
    for (const auto kind : {testing::FaultKind::Write, testing::FaultKind::Sync}) {
        for (const Case& change : changes) {
            const std::string what =
                std::string(change.action) + (kind == testing::FaultKind::Write ? " write" : " sync");
            ASSERT_TRUE(driver::click("main", "图形按钮4", error));
            const std::vector<std::string> tree = treeItems();
            ASSERT_TRUE(driver::userSelect("main", "树型框1", change.item, error));
            driver::settle();
            answers.errors.clear();
            testing::armFault(kind, 1);
            ASSERT_TRUE(driver::clickToolbar("main", "工具条2", change.button, error));
            driver::settle();
            EXPECT_TRUE(testing::faultFired()) << what;
            testing::disarmFaults();
            EXPECT_EQ(answers.errors, std::vector<std::string>{"记录错误 修改记录失败！"}) << what;
            EXPECT_EQ(recordsOnDisk(), original) << what;
            EXPECT_EQ(treeItems(), tree) << what;
            EXPECT_FALSE(programEnded()) << what;
        }
    }

    // Last, since it ends the program: "前插" before a, failing at commit.
    ASSERT_TRUE(driver::click("main", "图形按钮4", error));
    ASSERT_TRUE(driver::userSelect("main", "树型框1", 1, error));
    ASSERT_TRUE(driver::clickToolbar("main", "工具条2", 2, error));
    ASSERT_TRUE(driver::type("main", "编辑框7", "n", error));
    answers.errors.clear();
    testing::armFault(testing::FaultKind::Sync, 1);
    ASSERT_TRUE(driver::click("main", "按钮4", error));
    testing::disarmFaults();
    EXPECT_EQ(answers.errors, std::vector<std::string>{"记录错误 修改记录失败！"});
    EXPECT_EQ(recordsOnDisk(), original);
    EXPECT_TRUE(programEnded());
    setDialogHook(nullptr);
    closeAllDatabases();
}

}  // namespace
}  // namespace soravel
