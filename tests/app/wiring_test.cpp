// The program binds handlers only to the windows, controls and menu items its
// forms define; a misspelt name stops it at once, naming what it did not find.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/program.h"
#include "forms/forms.h"
#include "forms/names.h"
#include "toolkit/toolkit.h"

namespace soravel {
namespace {

using namespace ui;

TEST(Wiring, EveryBindingOfTheProgramNamesWhatItsFormsDefine) {
    // EXPECT_EXIT runs this in a child process; exit code 0 shows that registering the forms and
    // binding the main window went through without any lookup stopping the program, and std::exit
    // ends the child as the check needs.
    EXPECT_EXIT(
        {
            registerForms();
            bindMainWindow();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

// One wrong binding: name labels it in the trace, bind makes it, and message must appear in what
// the program prints as it dies.
struct Misspelt {
    const char* name;
    std::function<void()> bind;
    std::string message;
};

std::string inQuotes(const std::string& name) {
    return "\"" + name + "\"";
}

std::string ofWindow(Name window) {
    return " of window " + inQuotes(window);
}

TEST(Wiring, AMisspeltNameIsRefusedWhenBound) {
    // The forms are registered beforehand, so each binding below fails only on its one wrong name.
    registerForms();
    const Misspelt cases[] = {
        {"window", [] { bindKey("mian", "Esc", [] {}); }, "unknown window \"mian\""},
        {"control", [] { bindEvent(kMainWindow, "编辑框99", Event::Click, [](int) {}); },
         "unknown control " + inQuotes("编辑框99") + ofWindow(kMainWindow)},
        {"another window's control", [] { bindEvent(kFindWindow, kQueryBox, Event::Activated, [](int) {}); },
         "unknown control " + inQuotes(kQueryBox) + ofWindow(kFindWindow)},
        {"menu", [] { bindMenu(kMainWindow, "文件夹", kRefreshItem, [] {}); },
         "unknown menu item " + inQuotes(std::string("文件夹/") + kRefreshItem) + ofWindow(kMainWindow)},
        {"another menu's item", [] { bindMenu(kMainWindow, kEditMenu, kRefreshItem, [] {}); },
         "unknown menu item " + inQuotes(std::string(kEditMenu) + "/" + kRefreshItem) + ofWindow(kMainWindow)},
    };
    for (const Misspelt& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.bind(), c.message);
    }
}

}  // namespace
}  // namespace soravel
