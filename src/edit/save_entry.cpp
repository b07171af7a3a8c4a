#include "app/app_state.h"
#include "browse/browse.h"
#include "data/text_rules.h"
#include "edit/edit.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

// The therapy panel's boxes in field order.
const char* const kBoxesByField[] = {"编辑框8", "编辑框7", "编辑框9", "编辑框10", "编辑框11", "编辑框12"};

std::string boxText(const char* box) {
    return trimSpaces(text("main", box));
}

std::vector<std::string> boxTexts() {
    std::vector<std::string> texts;
    for (const char* box : kBoxesByField) texts.push_back(boxText(box));
    return texts;
}

bool refuseInput(const std::string& message) {
    messageBox(message, kMessageError, "错误：");
    setFocus("main", "编辑框7");
    return false;
}

// True, after telling the user, when another record than `ownRecord` has the
// boxes' category and name.
bool refuseDuplicate(const std::string& title, int ownRecord = 0) {
    if (!findDuplicateEntry() || recordNumber() == ownRecord) return false;
    messageBox("该食疗分类及食疗名称已经存在！", kMessageError, title);
    setFocus("main", "编辑框7");
    return true;
}

// The record being saved could not be written; everything has been rolled back.
bool endAfterFailedSave(const std::string& message, const std::string& title) {
    messageBox(message, kMessageError, title);
    endProgram();
    return false;
}

bool insertEntryAt(int position) {
    const bool written = asOneAction([&] {
        openRecordGap(position);
        goToRecord(position);
        return writeRecord(boxTexts());
    });
    return written || endAfterFailedSave("修改记录失败！", "记录错误");
}

// "编辑" on a category item renames the category: the new text goes into
// field 1 of every record of the selected run; names and texts stay.
bool renameSelectedCategory() {
    const std::string category = boxText("编辑框8");
    if (category.empty()) return refuseInput("请输入分类名");
    const int s = app.selectedItemIndex;
    const std::string old = itemText("main", "树型框1", s);
    if (category == old) return true;
    const bool written = asOneAction([&] {
        goToRecord(itemData("main", "树型框1", s));
        return forRestOfRun(old, [&] { return writeRecord({category}); });
    });
    return written || endAfterFailedSave("修改记录失败！", "记录错误");
}

// Writes the boxes by the chosen operation; false when the save stops.
bool saveByMode(int mode) {
    const int s = app.selectedItemIndex;
    const int selectedRecord = itemData("main", "树型框1", s);
    switch (mode) {
        case 0:
            if (refuseDuplicate("错误")) return false;
            return asOneAction([] { return appendRecord(boxTexts()); }) ||
                   endAfterFailedSave("添加记录失败！", "错误：");
        case 1: {
            if (refuseDuplicate("错误！", selectedRecord)) return false;
            const bool written = asOneAction([&] {
                goToRecord(selectedRecord);
                return writeRecord(boxTexts());
            });
            return written || endAfterFailedSave("修改记录失败！", "记录错误");
        }
        case 2:
            if (refuseDuplicate("错误")) return false;
            if (isCategoryItem(s) && text("main", "编辑框7") == itemText("main", "树型框1", s)) {
                messageBox("该食疗分类名存在！", kMessageError, "错误！");
                return false;
            }
            return insertEntryAt(selectedRecord);
        case 3:
            if (refuseDuplicate("错误")) return false;
            return insertEntryAt(selectedRecord + 1);
        default:
            return true;
    }
}

}  // namespace

void saveEntry() {
    if (!app.editMode) {
        messageBox("请先选择操作方式！", kMessageError, "错误！");
        return;
    }
    const int mode = *app.editMode;
    const int s = app.selectedItemIndex;
    // Editing and inserting write at the selected item: one the user does not
    // see may be gone, or the boxes may show a record of another database.
    if (mode >= 1 && mode <= 3 && !selectedItemInView()) {
        messageBox("请先在目录中选择一项！", kMessageError, "错误！");
        return;
    }
    if (mode == 1 && isCategoryItem(s)) {
        if (!renameSelectedCategory()) return;
    } else if (!validateEntry() || !saveByMode(mode)) {
        return;
    }
    buildCategoryTree();
    selectItem("main", "树型框1", s);
}

bool validateEntry() {
    const std::string category = boxText("编辑框8");
    if (category.empty()) return refuseInput("请输入分类名");
    goFirst();
    const bool known = findRecord([&] { return readField(1) == category; });
    if (known && boxText("编辑框7").empty()) return refuseInput("请输入名称名!");
    return true;
}

bool findDuplicateEntry() {
    const std::string category = boxText("编辑框8");
    const std::string name = boxText("编辑框7");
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
