#include "browse/browse.h"
#include "data/main_state.h"
#include "data/text_rules.h"
#include "edit/edit.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

bool refuse(const std::string& message) {
    messageBox(message, MessageKind::Error, "错误！");
    return false;
}

bool categoryExists(const std::string& category) {
    goFirst();
    return findRecord([&] { return readField(1) == category; });
}

// Whether category `category` (item s) may move into `target`: a new
// category, or one with a run directly before or after it.
bool mayMoveInto(int s, const std::string& category, const std::string& target) {
    if (!categoryExists(target)) return true;
    if (s > 0) {
        const int parent = parentItem(ui::kMainWindow, ui::kCategoryTree, s - 1);
        if (parent != -1 && itemText(ui::kMainWindow, ui::kCategoryTree, parent) == target) return true;
        if (parent == -1 && itemText(ui::kMainWindow, ui::kCategoryTree, s - 1) == target) {
            return refuse("该食疗分类为单独分类！请先插入子项目后再下调！");
        }
    }
    if (recordNumber() > 1) {
        skipRecords(-1);
        if (readField(1) == category) return true;
    }
    return refuse("以该分类为名的分类已存在！请重新输入分类名！");
}

// The run of `category` starting at `record` becomes entries of `target`,
// with `category` itself as the first of them.
bool turnCategoryIntoEntry(int record, const std::string& category, const std::string& target) {
    goToRecord(record);
    // A first record that is an entry keeps its name: the new entry goes
    // before it instead of overwriting it.
    if (!readField(2).empty()) {
        openRecordGap(record);
        goToRecord(record);
        if (!writeRecord({target, category, "", "", "", ""})) return false;
    } else if (!writeRecord({target, category})) {
        return false;
    }
    skipRecords(1);
    return forRestOfRun(category, [&] { return writeRecord({target}); });
}

// Whether an entry below item s in its run, which goes along into the new
// category, is named `name` already.
bool runBelowHasName(int s, const std::string& name) {
    const int count = itemCount(ui::kMainWindow, ui::kCategoryTree);
    for (int item = s + 1; item < count && !isCategoryItem(item); ++item) {
        if (itemText(ui::kMainWindow, ui::kCategoryTree, item) == name) return true;
    }
    return false;
}

}  // namespace

bool levelUp() {
    const int s = mainState().selectedItem;
    const int record = itemData(ui::kMainWindow, ui::kCategoryTree, s);
    const std::string name = itemText(ui::kMainWindow, ui::kCategoryTree, s);
    if (categoryExists(name)) return refuse("以该食疗名称名为名的分类已存在！请先改名再上调");
    std::string newName;
    if (inputBox("请输入食疗名称！", "上调一层", newName)) {
        if (trimSpaces(newName).empty()) return refuse("食疗名称不能为空！");
        if (runBelowHasName(s, newName)) return refuse("该食疗分类及食疗名称已经存在！");
        const std::string category =
            itemText(ui::kMainWindow, ui::kCategoryTree, parentItem(ui::kMainWindow, ui::kCategoryTree, s));
        if (messageBox("如果该名称上调一层，则其下所有名称均将变成该名称的名称，上调吗？", MessageKind::Question,
                       "注意！") != Answer::No) {
            const bool moved = asOneAction(ui::EditAction::LevelUp, [&] {
                goToRecord(record);
                if (!writeRecord({name, newName})) return false;
                skipRecords(1);
                return forRestOfRun(category, [&] { return writeRecord({name}); });
            });
            if (!moved) reportFailedChange();
        }
    }
    buildCategoryTree();
    return true;
}

bool levelDown() {
    const int s = mainState().selectedItem;
    const int record = itemData(ui::kMainWindow, ui::kCategoryTree, s);
    goToRecord(record);
    const std::string category = readField(1);
    std::string target;
    if (inputBox("请输入食疗分类名称！", "下调一层", target)) {
        if (trimSpaces(target).empty()) return refuse("分类名不能为空！");
        if (!mayMoveInto(s, category, target)) return false;
        if (messageBox("如果该分类下调一层，则其所有名称均将变成新分类的名称，下调吗？", MessageKind::Question,
                       "注意！") != Answer::No) {
            if (!asOneAction(ui::EditAction::LevelDown,
                             [&] { return turnCategoryIntoEntry(record, category, target); })) {
                reportFailedChange();
            }
        }
    }
    buildCategoryTree();
    return true;
}

}  // namespace soravel
