// Every action that writes the personal book, in the real program: the
// action, undo, redo and undo again leave the records as before the action,
// the files pass the thorough check, the menu names the action, and undo
// selects what was selected before. After a restart nothing is offered.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/content_source.h"
#include "data/layouts.h"
#include "driver_process.h"
#include "fixtures.h"
#include "store/record_store.h"
#include "test_directory.h"

namespace soravel {
namespace {

using Lines = std::vector<std::string>;
using testing::DriverProcess;

struct UndoneAction {
    const char* caption;  // as the menu names it
    Lines steps;          // the user's steps up to the one that writes
    std::string act;
};

// Tree items of wdsj-entries: 0 K, 1 a, 2 b, 3 g, 4 h, 5 g (no entries), 6 L, 7 e.
const UndoneAction kActions[] = {
    {"添加",
     {"select main 树型框1 2", "toolbar main 工具条2 0", "type main 编辑框8 K", "type main 编辑框7 n"},
     "click main 按钮4"},
    {"编辑", {"select main 树型框1 2", "toolbar main 工具条2 1", "type main 编辑框9 新原料"}, "click main 按钮4"},
    {"编辑", {"select main 树型框1 0", "toolbar main 工具条2 1", "type main 编辑框8 新K"}, "click main 按钮4"},
    {"前插", {"select main 树型框1 2", "toolbar main 工具条2 2", "type main 编辑框7 n"}, "click main 按钮4"},
    {"后插", {"select main 树型框1 2", "toolbar main 工具条2 3", "type main 编辑框7 n"}, "click main 按钮4"},
    {"上移", {"select main 树型框1 2"}, "toolbar main 工具条2 4"},
    {"下移", {"select main 树型框1 2"}, "toolbar main 工具条2 5"},
    {"上调", {"select main 树型框1 2", "answer input 新名", "answer yes"}, "toolbar main 工具条2 6"},
    {"下调", {"select main 树型框1 0", "answer input M", "answer yes"}, "toolbar main 工具条2 7"},
    {"删除", {"select main 树型框1 2", "answer yes"}, "toolbar main 工具条2 8"},
    {"删除", {"select main 树型框1 0", "answer yes"}, "toolbar main 工具条2 8"},
    {"清空", {"select main 树型框1 2", "answer yes"}, "menu 文件 数据清空"},
    {"导入", {"select main 树型框1 2", "answer file import.toml"}, "menu 文件 导入到我的家庭食疗…"},
    {"复制", {"click main 图形按钮1", "select main 树型框1 1"}, "menu 编辑 复制到我的家庭食疗"},
};

void prepareFiles() {
    ASSERT_TRUE(testing::buildFixtures({"data", "wdsj-entries"}));
    testing::writeBytes(
        "import.toml",
        writeContentSource("wdsj", "", Layout::Therapy, {{"K", "新", "新1", "", "", ""}, {"Z", "z", "", "", "", ""}}));
}

// The tree's selection line, as the driver reports it after the items.
std::string selection(DriverProcess& program) {
    const Lines tree = program.run("tree main 树型框1");
    return tree.empty() ? "" : tree.back();
}

TEST(Undo, EveryWritingActionUndoneRedoneAndUndoneAgainLeavesTheRecordsAsBefore) {
    for (const UndoneAction& action : kActions) {
        SCOPED_TRACE(action.act + " after " + action.steps.front());
        testing::TestDirectory dir;
        ASSERT_NO_FATAL_FAILURE(prepareFiles());
        {
            DriverProcess program;
            ASSERT_TRUE(program.started());
            program.run("click main 图形按钮4");
            for (const std::string& step : action.steps) ASSERT_EQ(program.run(step), Lines{}) << step;
            const Lines before = program.run("records wdsj");
            const std::string selectedBefore = selection(program);
            EXPECT_EQ(program.run("menuitem 编辑 撤销"), Lines{"menuitem \"撤销\" enabled 0"});
            ASSERT_EQ(program.run(action.act), Lines{});
            const Lines after = program.run("records wdsj");
            ASSERT_NE(after, before);
            program.run("messages");  // what the action itself asked and told
            EXPECT_EQ(program.run("menuitem 编辑 撤销"),
                      Lines{"menuitem \"撤销 " + std::string(action.caption) + "\" enabled 1"});
            EXPECT_EQ(program.run("menuitem 编辑 重做"), Lines{"menuitem \"重做\" enabled 0"});

            program.run("menu 编辑 撤销");
            EXPECT_EQ(program.run("records wdsj"), before);
            if (action.steps.front() != "click main 图形按钮1") {
                EXPECT_EQ(selection(program), selectedBefore);
            }
            EXPECT_EQ(program.run("menuitem 编辑 重做"),
                      Lines{"menuitem \"重做 " + std::string(action.caption) + "\" enabled 1"});
            program.run("menu 编辑 重做");
            EXPECT_EQ(program.run("records wdsj"), after);
            program.run("menu 编辑 撤销");
            EXPECT_EQ(program.run("records wdsj"), before);
            EXPECT_EQ(program.run("messages"), Lines{});  // nothing failed
        }
        EXPECT_EQ(checkDatabaseFiles("wdsj"), Lines{});
        DriverProcess restarted;
        ASSERT_TRUE(restarted.started());
        EXPECT_EQ(restarted.run("menuitem 编辑 撤销"), Lines{"menuitem \"撤销\" enabled 0"});
        EXPECT_EQ(restarted.run("menuitem 编辑 重做"), Lines{"menuitem \"重做\" enabled 0"});
    }
}

}  // namespace
}  // namespace soravel
