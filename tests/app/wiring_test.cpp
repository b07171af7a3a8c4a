// The program binds handlers only to the windows, controls and menu items its
// forms define; a misspelt name stops it at once, naming what it did not find.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "app/program.h"
#include "forms/forms.h"
#include "forms/names.h"
#include "toolkit/toolkit.h"

namespace soravel {
namespace {

using namespace ui;

TEST(Wiring, EveryBindingOfTheProgramNamesWhatItsFormsDefine) {
    EXPECT_EXIT(
        {
            registerForms();
            bindMainWindow();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

struct Misspelt {
    const char* name;
    std::function<void()> bind;
    const char* message;
};

TEST(Wiring, AMisspeltNameIsRefusedWhenBound) {
    registerForms();
    const Misspelt cases[] = {
        {"window", [] { bindKey("mian", "Esc", [] {}); }, "unknown window \"mian\""},
        {"control", [] { bindEvent(kMainWindow, "编辑框99", Event::Click, [](int) {}); },
         "unknown control \"编辑框99\" of window \"main\""},
        {"another window's control", [] { bindEvent(kFindWindow, kQueryBox, Event::Activated, [](int) {}); },
         "unknown control \"查询名称\" of window \"find\""},
        {"menu", [] { bindMenu(kMainWindow, "文件夹", kRefreshItem, [] {}); },
         "unknown menu item \"文件夹/刷新\" of window \"main\""},
        {"another menu's item", [] { bindMenu(kMainWindow, kEditMenu, kRefreshItem, [] {}); },
         "unknown menu item \"编辑/刷新\" of window \"main\""},
    };
    for (const Misspelt& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.bind(), c.message);
    }
}

}  // namespace
}  // namespace soravel
