// Undo in the real program, for every action that writes the personal book:
// the menu 编辑 names the action, undo puts the records back and selects what
// was selected before, and after a restart nothing is offered. What undo and
// redo do to the records is tested on the record store in
// data/notebook_history_test.cpp.
#include <gtest/gtest.h>

#include "data/content_source.h"
#include "data/layouts.h"
#include "driver_lines.h"
#include "driver_process.h"
#include "fixtures.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "test_directory.h"
#include "writing_actions.h"

namespace soravel {
namespace {

using Lines = std::vector<std::string>;
using testing::DriverProcess;
using ui::kRedoItem, ui::kUndoItem;

void prepareFiles() {
    ASSERT_TRUE(testing::buildFixtures({"data", "wdsj-entries"}));
    testing::writeBytes(
        "import.toml",
        writeContentSource("wdsj", "", Layout::Therapy, {{"K", "新", "新1", "", "", ""}, {"Z", "z", "", "", "", ""}}));
}

// The tree's selection line, as the driver reports it after the items.
std::string selection(DriverProcess& program) {
    const Lines tree = program.run(testing::line::tree());
    return tree.empty() ? "" : tree.back();
}

// What the driver answers about the item of the menu 编辑: its name, then the
// action it offers.
Lines menuItem(const std::string& item, const std::string& caption, bool enabled) {
    return {"menuitem \"" + item + (caption.empty() ? "" : " " + caption) + "\" enabled " + (enabled ? "1" : "0")};
}

std::string askAbout(ui::Name item) {
    return testing::line::menuItem(ui::kEditMenu, item);
}

TEST(Undo, EveryWritingActionIsNamedInTheMenuAndUndoneWithItsSelection) {
    for (const testing::WritingAction& action : testing::writingActions()) {
        if (*action.caption == '\0') continue;  // undo and redo themselves
        SCOPED_TRACE(action.id);
        testing::TestDirectory dir;
        ASSERT_NO_FATAL_FAILURE(prepareFiles());
        {
            DriverProcess program;
            ASSERT_TRUE(program.started());
            for (const std::string& step : action.steps) ASSERT_EQ(program.run(step), Lines{}) << step;
            const Lines before = program.run("records wdsj");
            const std::string selectedBefore = selection(program);
            EXPECT_EQ(program.run(askAbout(kUndoItem)), menuItem(kUndoItem, "", false));
            ASSERT_EQ(program.run(action.act), Lines{});
            ASSERT_NE(program.run("records wdsj"), before);
            program.run("messages");  // what the action itself asked and told
            EXPECT_EQ(program.run(askAbout(kUndoItem)), menuItem(kUndoItem, action.caption, true));
            EXPECT_EQ(program.run(askAbout(kRedoItem)), menuItem(kRedoItem, "", false));

            program.run(testing::line::menu(ui::kEditMenu, kUndoItem));
            EXPECT_EQ(program.run("records wdsj"), before);
            // 复制 is taken on the general book; undo shows the notebook.
            if (action.steps.front() == testing::line::click(ui::kPersonalBookButton)) {
                EXPECT_EQ(selection(program), selectedBefore);
            }
            EXPECT_EQ(program.run(askAbout(kRedoItem)), menuItem(kRedoItem, action.caption, true));
            EXPECT_EQ(program.run("messages"), Lines{});  // nothing failed
        }
        EXPECT_EQ(checkDatabaseFiles("wdsj"), Lines{});
    }
}

TEST(Undo, NothingIsOfferedAfterARestart) {
    testing::TestDirectory dir;
    ASSERT_NO_FATAL_FAILURE(prepareFiles());
    // 前插 taken, undone and redone: each of 重做 and 撤销 was offered.
    const testing::WritingAction& action = testing::writingAction("Redo");
    {
        DriverProcess program;
        ASSERT_TRUE(program.started());
        for (const std::string& step : action.steps) ASSERT_EQ(program.run(step), Lines{}) << step;
        ASSERT_EQ(program.run(askAbout(kRedoItem)), menuItem(kRedoItem, "前插", true));
        ASSERT_EQ(program.run(action.act), Lines{});
        ASSERT_EQ(program.run(askAbout(kUndoItem)), menuItem(kUndoItem, "前插", true));
    }
    DriverProcess restarted;
    ASSERT_TRUE(restarted.started());
    EXPECT_EQ(restarted.run(askAbout(kUndoItem)), menuItem(kUndoItem, "", false));
    EXPECT_EQ(restarted.run(askAbout(kRedoItem)), menuItem(kRedoItem, "", false));
}

}  // namespace
}  // namespace soravel
