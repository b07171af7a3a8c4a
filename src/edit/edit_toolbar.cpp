#include <string>

#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "data/main_state.h"
#include "edit/edit.h"
#include "forms/names.h"
#include "toolkit/toolkit.h"

namespace soravel {

using ui::EditAction;

namespace {

// What the status line says while the action's edit is begun.
std::string editStatus(EditAction action) {
    switch (action) {
        case EditAction::Add:
            return "正在添加新条目";
        case EditAction::Edit:
            return "正在编辑：" + editedName();
        case EditAction::InsertBefore:
            return "正在前插…";
        default:
            return "正在后插…";
    }
}

}  // namespace

bool selectedItemInView() {
    return mainState().selectedItem >= 0 &&
           selectedItem(ui::kMainWindow, ui::kCategoryTree) == mainState().selectedItem;
}

void editToolbarClicked(int button) {
    if (button < 0 || button >= ui::kEditActionCount) return;
    const auto action = static_cast<EditAction>(button);
    // Every action but 查询 starts afresh from the selected item.
    if (action != EditAction::Search && !mayDropPendingEdit()) return;
    setDisabled(ui::kMainWindow, ui::kTherapyName, false);
    setDisabled(ui::kMainWindow, ui::kTherapyCategory, false);
    mainState().editAction = action;
    const int s = mainState().selectedItem;
    // The toolbar's states may still belong to another tree too: a move, level
    // move or deletion then only selects the item.
    const bool seen = selectedItemInView();
    switch (action) {
        case EditAction::Add:
            clearPanel(ui::kTherapyPanel);
            break;
        case EditAction::Edit:
            if (isCategoryItem(s) && hasChildren(ui::kMainWindow, ui::kCategoryTree, s) == 1)
                setDisabled(ui::kMainWindow, ui::kTherapyName, true);
            break;
        case EditAction::InsertBefore:
        case EditAction::InsertAfter:
            // An insert keeps the category and starts the entry afresh.
            setDisabled(ui::kMainWindow, ui::kTherapyCategory, true);
            for (int field = 2; field <= 6; ++field) setText(ui::kMainWindow, ui::kTherapyPanel.box(field), "");
            break;
        case EditAction::MoveUp:
        case EditAction::MoveDown:
            if (seen) moveEntry(action == EditAction::MoveUp ? -1 : 1);
            break;
        case EditAction::LevelUp:
            if (seen && !levelUp()) return;
            break;
        case EditAction::LevelDown:
            if (seen && !levelDown()) return;
            break;
        case EditAction::Delete:
            if (seen && !deleteSelectedItem()) return;
            break;
        case EditAction::Search:
            setVisible(ui::kMainWindow, ui::kEditToolbar, false);
            setVisible(ui::kMainWindow, ui::kShowEditToolbarButton, true);
            break;
    }
    setFocus(ui::kMainWindow, ui::kCategoryTree);
    selectItem(ui::kMainWindow, ui::kCategoryTree, mainState().selectedItem);
    if (action <= EditAction::InsertAfter) beginPendingEdit(editStatus(action));
}

void showEditToolbar() {
    setVisible(ui::kMainWindow, ui::kEditToolbar, true);
    setVisible(ui::kMainWindow, ui::kShowEditToolbarButton, false);
}

std::string editedName() {
    const std::string name = text(ui::kMainWindow, ui::kTherapyName);
    return name.empty() ? text(ui::kMainWindow, ui::kTherapyCategory) : name;
}

bool inEditMode() {
    const auto action = mainState().editAction;
    if (mainState().book != Book::Personal || !action) return false;
    return *action == EditAction::Add || *action == EditAction::Edit || *action == EditAction::InsertBefore ||
           *action == EditAction::InsertAfter;
}

void cancelEntry() {
    endPendingEdit();
    clearPanel(ui::kTherapyPanel);
    // The food panel keeps its two middle boxes.
    for (int field : {1, 2, 5, 6}) setText(ui::kMainWindow, ui::kFoodPanel.box(field), "");
    refreshCategoryTree();
    // The item the edit began on is selected again and shows its entry; the
    // action chosen stays for a later 保存.
    panelFollowsTree();
}

}  // namespace soravel
