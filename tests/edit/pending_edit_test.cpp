// What asks before dropping an entry being edited: each way out of the
// program or of the notebook, with an edit pending or not, answered Yes or No.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "data/main_state.h"
#include "fixtures.h"
#include "forms/names.h"
#include "pristine_files.h"
#include "program_run.h"
#include "test_directory.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

// How far the edit gets before the way out is taken: Typed leaves kTyped in the ingredients box,
// NothingTyped only enters edit mode, TypedBack types kTyped and then "b1" over it, and Saved
// types and saves, so no edit should be pending.
enum class State { Typed, NothingTyped, TypedBack, Saved };
// Each way out the table tries, from closing or quitting the program to leaving the edited item
// within the notebook; take() turns each one into a single click, menu choice or typed query.
enum class Action {
    CloseBox,
    Quit,
    Upgrade,
    Restore,
    SwitchBook,
    ClashCloseBox,
    ClashCloseButton,
    OtherItem,
    OwnBook,
    Search,
    Clear,
    EditAgain,
};

// One row of kPrompts: the state reached, the way out taken and the answer given to any question,
// then the effect the run must show.
struct Prompt {
    State state;
    Action action;
    Answer answer;
    // The effect:
    bool asked;
    bool ended;
    Book shown;      // while running
    bool clashOpen;  // the incompatibility window, opened before the edit
};

constexpr const char* kQuestion = "当前条目尚未保存，是否放弃修改？";
// The text typed as the pending edit; a No answer must leave exactly this text in the ingredients
// box.
constexpr const char* kTyped = "改过的原料";

// Edits entry b (item 2 of wdsj-entries) as the state says.
bool reach(State state) {
    // Any step that cannot be taken makes reach() return false, so the run's lambda gives up
    // before the way out is tried.
    if (!testing::click(ui::kPersonalBookButton) || !testing::select(2) || !testing::clickToolbar(ui::EditAction::Edit))
        return false;
    switch (state) {
        case State::Typed:
            return testing::type(ui::kIngredients, kTyped);
        case State::NothingTyped:
            return true;
        case State::TypedBack:
            // The second type() replaces kTyped in the same box, and the table then expects no
            // question, as if nothing had been typed.
            return testing::type(ui::kIngredients, kTyped) && testing::type(ui::kIngredients, "b1");
        case State::Saved:
            return testing::type(ui::kIngredients, kTyped) && testing::click(ui::kTherapySaveButton);
    }
    return false;
}

bool take(Action action) {
    std::string error;
    switch (action) {
        case Action::CloseBox:
            return driver::pressCloseBox(ui::kMainWindow, error);
        case Action::Quit:
            return testing::clickMenu(ui::kFileMenu, ui::kExitItem);
        case Action::Upgrade:
            return testing::clickMenu(ui::kUpgradeMenu, ui::kUpgradeItem);
        case Action::Restore:
            return testing::clickMenu(ui::kFileMenu, ui::kRestoreItem);
        case Action::SwitchBook:
            return testing::click(ui::kGeneralBookButton);
        case Action::ClashCloseBox:
            return driver::pressCloseBox(ui::kIncompatibilityWindow, error);
        case Action::ClashCloseButton:
            return driver::click(ui::kIncompatibilityWindow, ui::kClashCloseButton, error);
        case Action::OtherItem:
            return testing::select(1);
        case Action::OwnBook:
            return testing::click(ui::kPersonalBookButton);
        case Action::Search:
            // Search needs a query in the box before the button is clicked, so it is two steps,
            // and both must succeed.
            return testing::type(ui::kQueryBox, "K") && testing::click(ui::kSearchButton);
        case Action::Clear:
            return testing::clickMenu(ui::kFileMenu, ui::kClearItem);
        case Action::EditAgain:
            return testing::clickToolbar(ui::EditAction::Add);
    }
    return false;
}

// These two ways out act on the incompatibility window, which the test opens before the edit
// begins.
bool opensTheClashes(Action action) {
    return action == Action::ClashCloseBox || action == Action::ClashCloseButton;
}

// A stand-in upgrade program beside the test program, there while it lives.
class UpgradeProgram {
public:
    // The file sits beside the test executable, found through /proc/self/exe, under the fixed name
    // given here; the script only exits with 0.
    UpgradeProgram() : path_(fs::read_symlink("/proc/self/exe").parent_path() / "Soravel智能升级") {
        testing::writeBytes(path_, "#!/bin/sh\nexit 0\n");
        // owner_all replaces every permission bit, leaving the script readable, writable and
        // executable by its owner alone.
        fs::permissions(path_, fs::perms::owner_all);
    }
    ~UpgradeProgram() { fs::remove(path_); }

private:
    fs::path path_;
};

// Short names so that each row of kPrompts fits on one line.
constexpr Answer Yes = Answer::Yes, No = Answer::No;
using enum State;
using enum Action;

const Prompt kPrompts[] = {
    // state, action, answer: asked, ended, book shown, incompatibility window open
    {Typed, CloseBox, No, true, false, Book::Personal, false},
    {Typed, CloseBox, Yes, true, true, Book::Personal, false},
    {NothingTyped, CloseBox, No, false, true, Book::Personal, false},
    {TypedBack, Quit, No, false, true, Book::Personal, false},
    {Typed, Quit, No, true, false, Book::Personal, false},
    {Typed, Quit, Yes, true, true, Book::Personal, false},
    {Typed, Upgrade, No, true, false, Book::Personal, false},
    {Typed, Upgrade, Yes, true, true, Book::Personal, false},
    {Typed, Restore, No, true, false, Book::Personal, false},
    {Typed, Restore, Yes, true, true, Book::Personal, false},
    {Typed, SwitchBook, No, true, false, Book::Personal, false},
    {Typed, SwitchBook, Yes, true, false, Book::General, false},
    {Saved, SwitchBook, No, false, false, Book::General, false},
    {Typed, ClashCloseBox, No, true, false, Book::Personal, true},
    {Typed, ClashCloseBox, Yes, true, false, Book::General, false},
    {Typed, ClashCloseButton, No, true, false, Book::Personal, true},
    {Typed, ClashCloseButton, Yes, true, false, Book::Foods, false},
    // Within the notebook: No keeps the typed text and the edited item.
    {Typed, OtherItem, No, true, false, Book::Personal, false},
    {Typed, OtherItem, Yes, true, false, Book::Personal, false},
    {Saved, OtherItem, No, false, false, Book::Personal, false},
    {Typed, OwnBook, No, true, false, Book::Personal, false},
    {Typed, OwnBook, Yes, true, false, Book::Personal, false},
    {Typed, Search, No, true, false, Book::Personal, false},
    {Typed, Clear, No, true, false, Book::Personal, false},
    {Typed, EditAgain, No, true, false, Book::Personal, false},
};

TEST(PendingEdit, EachWayOutAsksWhileAnEditIsPendingAndNoKeepsItAsItWas) {
    testing::TestDirectory dir;
    ASSERT_TRUE(testing::buildFixtures({"data", "swsj", "xksj", "wdsj-entries"}));
    // The database files are taken once here and put back before every row, so a Saved row cannot
    // leak its write into later rows.
    const testing::PristineFiles pristine({"wdsj.edb", "wdsj.edt"});
    UpgradeProgram upgrade;

    for (const Prompt& prompt : kPrompts) {
        // The row's index, taken by pointer difference, names the failing row in each assertion
        // message.
        SCOPED_TRACE(::testing::Message() << "row " << (&prompt - kPrompts));
        pristine.restore();
        const testing::ProgramRun run = testing::runProgram(
            [&](std::vector<std::string>& notes) {
                // Restore rows take the backup menu item first, before reaching the state, and a
                // failed click aborts the run.
                if (prompt.action == Restore && !testing::clickMenu(ui::kFileMenu, ui::kBackupItem)) return false;
                if (opensTheClashes(prompt.action) && !testing::clickMenu(ui::kClashMenu, ui::kClashItem)) return false;
                if (!reach(prompt.state) || !take(prompt.action)) return false;
                // Notes in a fixed order: the book shown as its enum number, whether the
                // incompatibility window is open, the ingredients text, and the selected tree
                // item.
                notes = {std::to_string(static_cast<int>(mainState().book)),
                         isWindowOpen(ui::kIncompatibilityWindow) ? "1" : "0", text(ui::kMainWindow, ui::kIngredients),
                         std::to_string(selectedItem(ui::kMainWindow, ui::kCategoryTree))};
                return true;
            },
            prompt.answer);
        ASSERT_TRUE(run.finished);
        // A question counts only when the first one asked is kQuestion; any other first question
        // counts as not asked.
        EXPECT_EQ(!run.questions.empty() && run.questions.front() == kQuestion, prompt.asked);
        EXPECT_EQ(run.ended, prompt.ended);
        // Rows that end the program check only the question and the ending, not the window left
        // behind.
        if (prompt.ended) continue;
        EXPECT_EQ(run.notes.at(0), std::to_string(static_cast<int>(prompt.shown)));
        EXPECT_EQ(run.notes.at(1), prompt.clashOpen ? "1" : "0");
        // No keeps the typed text where it was, on the edited item.
        if (prompt.asked && prompt.answer == No) {
            EXPECT_EQ(run.notes.at(2), kTyped);
            if (prompt.shown == Book::Personal) {
                // Item 2 is entry b, the item reach() selected; this is checked only for rows
                // still showing the personal book.
                EXPECT_EQ(run.notes.at(3), "2");
            }
        }
    }
}

}  // namespace
}  // namespace soravel
