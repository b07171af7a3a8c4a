// Every shortcut, as a table: the keys, the window they are pressed in, the
// state the program is in, and what they must do. Each case runs the real
// program afresh on the same books.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <filesystem>
#include <functional>

#include "fixtures.h"
#include "forms/names.h"
#include "program_run.h"
#include "store/record_store.h"
#include "test_directory.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

using namespace ui;

// A user's steps on the windows; false when one could not be taken.
bool click(const std::string& window, const std::string& control) {
    std::string error;
    // The driver's error text is dropped here and in the helpers below; a case only learns that a
    // step failed, through the false the helper returns.
    return driver::click(window, control, error);
}
bool menu(const std::string& title, const std::string& item) {
    std::string error;
    return driver::clickMenu(kMainWindow, title, item, error);
}
bool select(int item) {
    std::string error;
    return driver::userSelect(kMainWindow, kCategoryTree, item, error);
}
bool type(const std::string& window, const std::string& box, const std::string& text) {
    std::string error;
    return driver::type(window, box, text, error);
}
bool focus(const std::string& window, const std::string& control) {
    // Always true: setFocus gives no result, and the bool lets this step chain with && in a case's
    // prepare.
    setFocus(window, control);
    return true;
}
bool personalBook() {
    // Switches the main window to the personal book through its button, the first step of every
    // case below that adds an entry.
    return click(kMainWindow, kPersonalBookButton);
}
bool toolbar(EditAction action) {
    std::string error;
    return driver::clickToolbar(kMainWindow, kEditToolbar, static_cast<int>(action), error);
}

// What a case looks at afterwards, as text.
std::string shown(const std::string& window, const std::string& box) {
    return text(window, box);
}
// The caption of the menu open, with its access key.
std::string openMenu() {
    // Reads the popup that is active after the keys; with none open it yields an empty string,
    // which no expected caption matches.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? menu->title().toStdString() : "";
}
std::string windowOpen(const std::string& window) {
    return isWindowOpen(window) ? "open" : "closed";
}
std::string zoomed() {
    // The zoom as a bare number, so 110 % reads "110".
    return std::to_string(zoom());
}
std::string focused(const std::string& window) {
    std::string name, error;
    // If the driver cannot tell the focused control, name stays empty and the case fails against
    // its expected control.
    driver::focusedControl(window, name, error);
    return name;
}

// One row of the table: keys are pressed in window after prepare has built the state, then
// effect's text must equal expected; state only names the case in PrintTo.
struct Shortcut {
    const char* keys;
    const char* window;
    const char* state;
    std::function<bool()> prepare;
    std::function<std::string()> effect;
    std::string expected;
};

// The zoom rows fix the steps: from 100 both Ctrl+= and Ctrl++ go to 110, at 250 Ctrl+= stays at
// 250, from 125 Ctrl+- goes one step down to 110, at 100 Ctrl+- stays at 100, and Ctrl+0 returns
// to 100, also when pressed in the preview or help window.
const Shortcut kShortcuts[] = {
    {"Ctrl+=", kMainWindow, "100 %", [] { return true; }, zoomed, "110"},
    {"Ctrl++", kMainWindow, "100 %", [] { return true; }, zoomed, "110"},
    {"Ctrl+=", kMainWindow, "250 %",
     [] {
         setZoom(250);
         return true;
     },
     zoomed, "250"},
    {"Ctrl+-", kMainWindow, "125 %",
     [] {
         setZoom(125);
         return true;
     },
     zoomed, "110"},
    {"Ctrl+-", kMainWindow, "100 %", [] { return true; }, zoomed, "100"},
    {"Ctrl+0", kMainWindow, "200 %",
     [] {
         setZoom(200);
         return true;
     },
     zoomed, "100"},
    {"Ctrl+=", kPrintWindow, "the preview open", [] { return menu(kPrintMenu, kPrintOutputItem); }, zoomed, "110"},
    {"Ctrl+0", kHelpWindow, "the help open at 150 %",
     [] {
         // The zoom is set before the help opens, so Ctrl+0 pressed in the help window must reset
         // the program's zoom, which zoomed() reads.
         setZoom(150);
         return menu(kHelpMenu, kHelpItem);
     },
     zoomed, "100"},
    {"Return", kMainWindow, "a category typed in the query box",
     [] { return type(kMainWindow, kQueryBox, "咳嗽") && focus(kMainWindow, kQueryBox); },
     [] {
         // The expected "咳嗽 3" needs the entry's category box to show the typed category and the
         // tree to have row 3 selected after Return.
         return shown(kMainWindow, kTherapyCategory) + " " + std::to_string(selectedItem(kMainWindow, kCategoryTree));
     },
     "咳嗽 3"},
    {"Return", kIncompatibilityWindow, "a food typed",
     [] { return menu(kClashMenu, kClashItem) && type(kIncompatibilityWindow, kFoodQueryBox, "螃蟹"); },
     [] { return shown(kIncompatibilityWindow, kSecondFoodBox); }, "螃蟹"},
    {"F1", kMainWindow, "the general book", [] { return true; }, [] { return windowOpen(kHelpWindow); }, "open"},
    {"F1", kIncompatibilityWindow, "the window open", [] { return menu(kClashMenu, kClashItem); },
     [] { return windowOpen(kHelpWindow); }, "open"},
    {"Esc", kInformationWindow, "the window open", [] { return menu(kFileMenu, kInformationItem); },
     [] { return windowOpen(kInformationWindow); }, "closed"},
    {"Esc", kPrintWindow, "the window open", [] { return menu(kPrintMenu, kPrintOutputItem); },
     [] { return windowOpen(kPrintWindow); }, "closed"},
    {"Esc", kAboutWindow, "the window open", [] { return menu(kHelpMenu, kAboutItem); },
     [] { return windowOpen(kAboutWindow); }, "closed"},
    {"Esc", kTermsWindow, "the window open", [] { return menu(kHelpMenu, kTermsItem); },
     [] { return windowOpen(kTermsWindow); }, "closed"},
    {"Esc", kHelpWindow, "the window open", [] { return menu(kHelpMenu, kHelpItem); },
     [] { return windowOpen(kHelpWindow); }, "closed"},
    {"Esc", kIncompatibilityWindow, "the window open", [] { return menu(kClashMenu, kClashItem); },
     [] { return windowOpen(kIncompatibilityWindow); }, "closed"},
    {"Esc", kFavouritesWindow, "the window open", [] { return menu(kFavouritesMenu, kMyFavouritesItem); },
     [] { return windowOpen(kFavouritesWindow); }, "closed"},
    {"Esc", kMainWindow, "an entry being added to the personal book",
     [] { return personalBook() && toolbar(EditAction::Add) && type(kMainWindow, kTherapyName, "新"); },
     [] { return shown(kMainWindow, kTherapyName); }, ""},
    {"Esc", kMainWindow, "an entry shown in the general book", [] { return select(1); },
     [] { return shown(kMainWindow, kTherapyName) + " " + windowOpen(kMainWindow); }, "葱白粥 open"},
    {"Ctrl+P", kMainWindow, "an entry shown", [] { return select(1); }, [] { return windowOpen(kPrintWindow); },
     "open"},
    {"Ctrl+S", kMainWindow, "an entry being added to the personal book",
     [] {
         // The Ctrl+S rows count stored records: one after an entry with a category and a name is
         // being added, none when the personal book is open but nothing is being edited.
         return personalBook() && toolbar(EditAction::Add) && type(kMainWindow, kTherapyCategory, "汤") &&
                type(kMainWindow, kTherapyName, "新汤");
     },
     [] { return std::to_string(recordCount()); }, "1"},
    {"Ctrl+S", kMainWindow, "the personal book, no edit chosen", [] { return personalBook(); },
     [] { return std::to_string(recordCount()); }, "0"},
    {"Ctrl+PgDown", kMainWindow, "an entry shown in the general book", [] { return select(1); },
     [] { return shown(kMainWindow, kTherapyName); }, "姜糖水"},
    {"Ctrl+PgUp", kMainWindow, "an entry shown in the general book", [] { return select(2); },
     [] { return shown(kMainWindow, kTherapyName); }, "葱白粥"},
    {"Alt+Left", kMainWindow, "two entries viewed", [] { return select(1) && select(2); },
     [] { return shown(kMainWindow, kTherapyName); }, "葱白粥"},
    {"Alt+Right", kMainWindow, "two entries viewed, one step back",
     [] {
         std::string error;
         // select(1) shows 葱白粥 and select(2) 姜糖水; Alt+Left, pressed here through the driver, goes
         // back to the first, so Alt+Right has a step forward to the second.
         return select(1) && select(2) && driver::pressKeys(kMainWindow, "Alt+Left", error);
     },
     [] { return shown(kMainWindow, kTherapyName); }, "姜糖水"},
    {"F10", kMainWindow, "nothing done", [] { return true; }, openMenu, "文件(&F)"},
    {"Alt+V", kMainWindow, "nothing done", [] { return true; }, openMenu, "查看(&V)"},
    {"Ctrl+D", kMainWindow, "an entry shown", [] { return select(1); },
     [] {
         // Ctrl+D is checked by opening the favourites window and reading the first text of its
         // first row; an empty list gives an empty string instead of reading a row that is not
         // there.
         std::string error;
         std::vector<driver::ListRowShown> rows;
         int chosen = 0;
         menu(kFavouritesMenu, kMyFavouritesItem);
         driver::listRows(kFavouritesWindow, kFavouriteList, rows, chosen, error);
         return rows.empty() ? std::string() : rows.front().texts.front();
     },
     "葱白粥（感冒，家庭食疗数据库）"},
    {"Tab", kMainWindow, "the focus in the query box", [] { return focus(kMainWindow, kQueryBox); },
     [] { return focused(kMainWindow); }, kSearchButton},
    {"Shift+Tab", kMainWindow, "the focus in the query box", [] { return focus(kMainWindow, kQueryBox); },
     [] { return focused(kMainWindow); }, kEfficacy},
    {"Tab", kMainWindow, "the focus in the ingredients of a personal entry",
     [] { return personalBook() && toolbar(EditAction::Add) && focus(kMainWindow, kIngredients); },
     [] { return focused(kMainWindow) + " " + shown(kMainWindow, kIngredients); }, std::string(kPreparation) + " "},
    {"Tab", kIncompatibilityWindow, "the focus in the food box", [] { return menu(kClashMenu, kClashItem); },
     [] { return focused(kIncompatibilityWindow); }, kClashSearchButton},
};

// Google Test calls this to print a case's parameter in failure messages, giving keys, window and
// state instead of the struct's bytes.
void PrintTo(const Shortcut& shortcut, std::ostream* out) {
    *out << shortcut.keys << " in " << shortcut.window << " with " << shortcut.state;
}

class Shortcuts : public ::testing::TestWithParam<Shortcut> {};

TEST_P(Shortcuts, DoWhatTheyStandFor) {
    const Shortcut& shortcut = GetParam();
    testing::TestDirectory dir;
    ASSERT_TRUE(testing::buildFixtures({"data", "xksj-order"}, ".", true));
    const testing::ProgramRun run = testing::runProgram([&](std::vector<std::string>& notes) {
        // Settling after prepare lets the windows and edits it started take effect before the keys
        // arrive; settling after the keys lets their handlers finish before effect reads the
        // result. A failed prepare or key press returns false with no note.
        if (!shortcut.prepare()) return false;
        driver::settle();
        std::string error;
        if (!driver::pressKeys(shortcut.window, shortcut.keys, error)) return false;
        driver::settle();
        notes.push_back(shortcut.effect());
        return true;
    });
    // The run must end, leave exactly the one note, equal to expected, and report no errors.
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.notes, std::vector<std::string>{shortcut.expected});
    EXPECT_EQ(run.errors, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Table, Shortcuts, ::testing::ValuesIn(kShortcuts),
                         [](const ::testing::TestParamInfo<Shortcut>& info) {
                             // Cases are named by their index, since keys such as "Ctrl++" hold
                             // characters a test name cannot; PrintTo gives the readable
                             // description.
                             return "Case" + std::to_string(info.index);
                         });

}  // namespace
}  // namespace soravel
