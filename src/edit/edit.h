// Editing the personal database: the edit toolbar, saving and cancelling an
// entry, and the operations that act at once on the selected tree item.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/names.h"

namespace soravel {

// Handlers of the edit toolbar 工具条2 and of the panels' "保存" and "取消".
void editToolbarClicked(int button);
void saveEntry();
void cancelEntry();
// Whether the personal book is shown with the panel taking an entry: the edit
// action is 添加, 编辑, 前插 or 后插.
bool inEditMode();
// The button the status line offers once 查询 has hidden the edit toolbar.
void showEditToolbar();
// The name of the entry in the panel, or its category's for a category item.
std::string editedName();

// Steps of saving.
bool validateEntry();
bool findDuplicateEntry();
void openRecordGap(int position);

// Whether item selectedItemIndex is the item the user sees selected. After a
// database switch or a rebuild nothing is, and the index may belong to
// another tree; what needs the item then does nothing to the records.
bool selectedItemInView();

// The toolbar's immediate operations on item selectedItemIndex. The three
// that can end the toolbar handling return false when they do.
void moveEntry(int direction);
bool levelUp();
bool levelDown();
bool deleteSelectedItem();

// Fields 1 to 6 of the current record.
std::vector<std::string> readRecordFields();
// Runs one toolbar action's writes as one transaction, recorded for undo under
// the button's caption; false, with everything rolled back, when a write failed.
bool asOneAction(ui::EditAction action, const std::function<bool()>& writes);
// Runs `action` on the current record and each following one while field 1 is
// `category`; false at the first failing action.
bool forRestOfRun(const std::string& category, const std::function<bool()>& action);
// Tells the user that a move, level move or deletion was rolled back.
void reportFailedChange();

// The menu "编辑": undo and redo of the notebook's actions, and copying the
// shown entry of another book into the notebook.
void undoNotebook();
void redoNotebook();
// The undo and redo items name the action they would act on.
void updateUndoMenu();
void copyToNotebook();

}  // namespace soravel
