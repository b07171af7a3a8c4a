// 撤销 and 重做 in the menu "编辑": the notebook's actions taken back and
// done again, whichever book the main window shows.
#include <optional>

#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "browse/sidebar.h"
#include "data/main_state.h"
#include "data/notebook_history.h"
#include "edit/edit.h"
#include "forms/names.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

// Shows the notebook with its records as `step` left them, and the item
// selected then.
void showStep(const std::function<std::optional<int>()>& step) {
    if (!mayDropPendingEdit()) return;
    if (mainState().book != Book::Personal && !showBook(Book::Personal)) return;
    const std::optional<int> selection = step();
    if (!selection) {
        reportFailedChange();
        refreshCategoryTree();
        return;
    }
    buildCategoryTree();
    selectItemQuietly(ui::kMainWindow, ui::kCategoryTree, *selection);
    panelFollowsTree();
}

void showMenuItem(ui::Name item, const std::optional<std::string>& caption) {
    setMenuItemText(ui::kMainWindow, ui::kEditMenu, item, caption ? std::string(item) + " " + *caption : item);
    setMenuItemDisabled(ui::kMainWindow, ui::kEditMenu, item, !caption);
}

}  // namespace

void undoNotebook() {
    if (nextUndo()) showStep([] { return undoNotebookAction(shownNotebookItem()); });
}

void redoNotebook() {
    if (nextRedo()) showStep(redoNotebookAction);
}

void updateUndoMenu() {
    showMenuItem(ui::kUndoItem, nextUndo());
    showMenuItem(ui::kRedoItem, nextRedo());
}

}  // namespace soravel
