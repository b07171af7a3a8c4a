#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "data/main_state.h"
#include "data/personal_book.h"
#include "data/text_rules.h"
#include "edit/edit.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using ui::EditAction;

std::string boxText(ui::Name box) {
    return trimSpaces(text(ui::kMainWindow, box));
}

std::vector<std::string> boxTexts() {
    std::vector<std::string> texts;
    for (ui::Name box : ui::kTherapyPanel.boxes) texts.push_back(boxText(box));
    return texts;
}

bool refuseInput(const std::string& message) {
    messageBox(message, MessageKind::Error, "错误：");
    setFocus(ui::kMainWindow, ui::kTherapyName);
    return false;
}

// True, after telling the user, when another record than `ownRecord` has the
// boxes' category and name.
bool refuseDuplicate(const std::string& title, int ownRecord = 0) {
    if (!findDuplicateEntry() || recordNumber() == ownRecord) return false;
    messageBox("该食疗分类及食疗名称已经存在！", MessageKind::Error, title);
    setFocus(ui::kMainWindow, ui::kTherapyName);
    return true;
}

// The record being saved could not be written; everything has been rolled back.
bool endAfterFailedSave(const std::string& message, const std::string& title) {
    messageBox(message, MessageKind::Error, title);
    endProgram();
    return false;
}

// Writes the boxes as a new record at `position`, the records from there on
// moving one further.
bool writeEntryAt(int position) {
    openRecordGap(position);
    goToRecord(position);
    return writeRecord(boxTexts());
}

bool insertEntryAt(EditAction action, int position) {
    return asOneAction(action, [&] { return writeEntryAt(position); }) ||
           endAfterFailedSave("修改记录失败！", "记录错误");
}

// A new entry joins the group of its category; a new category goes at the end.
// Records that cannot be read fail the save: the entry's place is unknown.
bool addEntryInCategory() {
    const auto records = readAllRecords();
    const auto write = [&] {
        return writeEntryAt(static_cast<int>(placeForCategory(*records, boxText(ui::kTherapyCategory))) + 1);
    };
    return (records && asOneAction(EditAction::Add, write)) || endAfterFailedSave("添加记录失败！", "错误：");
}

// A category may take the name of another only where their runs meet, as a
// level move down into it may.
bool mayRenameCategory(int record, const std::string& old, const std::string& target) {
    goFirst();
    if (!findRecord([&] { return readField(1) == target; })) return true;
    goToRecord(record - 1);
    if (record > 1 && readField(1) == target) return true;
    goToRecord(record);
    forRestOfRun(old, [] { return true; });
    if (!isAfterLast() && readField(1) == target) return true;
    messageBox("以该分类为名的分类已存在！请重新输入分类名！", MessageKind::Error, "错误！");
    return false;
}

bool anyEntryTextTyped() {
    for (int field = 2; field <= 6; ++field) {
        if (!boxText(ui::kTherapyPanel.box(field)).empty()) return true;
    }
    return false;
}

// "编辑" on a category item renames the category: the new text goes into
// field 1 of every record of the selected run; names and texts stay. A
// category item without entries also takes a typed name and texts into its
// first record, which so becomes an entry.
bool saveCategoryItem() {
    const std::string category = boxText(ui::kTherapyCategory);
    if (category.empty()) return refuseInput("请输入分类名");
    const int s = mainState().selectedItem;
    const std::string old = itemText(ui::kMainWindow, ui::kCategoryTree, s);
    const int record = itemData(ui::kMainWindow, ui::kCategoryTree, s);
    const bool asEntry = hasChildren(ui::kMainWindow, ui::kCategoryTree, s) == 0 && anyEntryTextTyped();
    if (asEntry && boxText(ui::kTherapyName).empty()) return refuseInput("请输入名称名!");
    if (category != old && !mayRenameCategory(record, old, category)) return false;
    goFirst();
    if (asEntry && refuseDuplicate("错误！", record)) return false;
    if (!asEntry && category == old) return true;
    const bool written = asOneAction(EditAction::Edit, [&] {
        goToRecord(record);
        if (category != old && !forRestOfRun(old, [&] { return writeRecord({category}); })) return false;
        goToRecord(record);
        return !asEntry || writeRecord(boxTexts());
    });
    return written || endAfterFailedSave("修改记录失败！", "记录错误");
}

// Writes the boxes as the edit action says; false when the save stops.
bool saveByAction(EditAction action) {
    const int s = mainState().selectedItem;
    const int selectedRecord = itemData(ui::kMainWindow, ui::kCategoryTree, s);
    switch (action) {
        case EditAction::Add:
            if (refuseDuplicate("错误")) return false;
            return addEntryInCategory();
        case EditAction::Edit: {
            if (refuseDuplicate("错误！", selectedRecord)) return false;
            const bool written = asOneAction(action, [&] {
                goToRecord(selectedRecord);
                return writeRecord(boxTexts());
            });
            return written || endAfterFailedSave("修改记录失败！", "记录错误");
        }
        case EditAction::InsertBefore:
            if (refuseDuplicate("错误")) return false;
            if (isCategoryItem(s) &&
                text(ui::kMainWindow, ui::kTherapyName) == itemText(ui::kMainWindow, ui::kCategoryTree, s)) {
                messageBox("该食疗分类名存在！", MessageKind::Error, "错误！");
                return false;
            }
            return insertEntryAt(action, selectedRecord);
        case EditAction::InsertAfter:
            if (refuseDuplicate("错误")) return false;
            return insertEntryAt(action, selectedRecord + 1);
        default:
            return true;
    }
}

// How long the status line says that an entry was saved.
constexpr int kSavedShownFor = 4000;

}  // namespace

void saveEntry() {
    if (!mainState().editAction) {
        messageBox("请先选择操作方式！", MessageKind::Error, "错误！");
        return;
    }
    const EditAction action = *mainState().editAction;
    const int s = mainState().selectedItem;
    // Editing and inserting write at the selected item: one the user does not
    // see may be gone, or the boxes may show a record of another database.
    const bool atSelection =
        action == EditAction::Edit || action == EditAction::InsertBefore || action == EditAction::InsertAfter;
    if (atSelection && !selectedItemInView()) {
        messageBox("请先在目录中选择一项！", MessageKind::Error, "错误！");
        return;
    }
    if (action == EditAction::Edit && isCategoryItem(s)) {
        if (!saveCategoryItem()) return;
    } else if (!validateEntry() || !saveByAction(action)) {
        return;
    }
    // Saved, the edit is no longer pending, whatever the tree shows next.
    const std::string saved = editedName();
    endPendingEdit();
    buildCategoryTree();
    selectItem(ui::kMainWindow, ui::kCategoryTree, s);
    setTextFor(ui::kMainWindow, ui::kEditStatus, "已保存：" + saved, kSavedShownFor);
}

bool validateEntry() {
    const std::string category = boxText(ui::kTherapyCategory);
    if (category.empty()) return refuseInput("请输入分类名");
    goFirst();
    const bool known = findRecord([&] { return readField(1) == category; });
    if (known && boxText(ui::kTherapyName).empty()) return refuseInput("请输入名称名!");
    return true;
}

bool findDuplicateEntry() {
    const std::string category = boxText(ui::kTherapyCategory);
    const std::string name = boxText(ui::kTherapyName);
    return findRecord([&] { return readField(1) == category && readField(2) == name; });
}

void openRecordGap(int position) {
    appendBlankRecord();
    goLast();
    for (int moves = recordCount() - position; moves > 0; --moves) {
        skipRecords(-1);
        const std::vector<std::string> fields = readRecordFields();
        skipRecords(1);
        writeRecord(fields);
        skipRecords(-1);
    }
}

}  // namespace soravel
