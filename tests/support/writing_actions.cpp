/*
 * Builds the table of writing actions once, in a function-local static, and finds an action by its
 * id. The steps of every action except Copy first open the personal notebook through inNotebook;
 * Copy starts from the general book. Questions and input boxes are answered by "answer ..." driver
 * lines placed among the steps, so the answers are queued before the act raises those dialogs.
 * Undo and Redo reuse the insert-before steps with a save appended, which is why their steps
 * write.
 */
#include "writing_actions.h"

#include <algorithm>
#include <stdexcept>

#include "driver_lines.h"
#include "forms/names.h"

namespace soravel::testing {

namespace {

using enum ui::EditAction;
using line::select;
using line::toolbar;
using line::type;

// Takes the steps by value and prepends a click on the personal book's button, so the steps run in
// that book.
std::vector<std::string> inNotebook(std::vector<std::string> steps) {
    steps.insert(steps.begin(), line::click(ui::kPersonalBookButton));
    return steps;
}

// Returns an extended copy, so kInsertAtFirst itself stays unchanged. Nesting the call appends two
// steps, as Redo does with save and then undo.
std::vector<std::string> then(std::vector<std::string> steps, const std::string& step) {
    steps.push_back(step);
    return steps;
}

// The failure text that most actions share, in the "TITLE TEXT" form that `told` expects.
const char* const kChangeFailed = "记录错误 修改记录失败！";

// 前插 at the first record rewrites every record: the longest write there is.
const std::vector<std::string> kInsertAtFirst =
    inNotebook({select(1), toolbar(InsertBefore), type(ui::kTherapyName, "新名")});
const std::string kSave = line::click(ui::kTherapySaveButton);
const std::string kUndo = line::menu(ui::kEditMenu, ui::kUndoItem);

}  // namespace

const std::vector<WritingAction>& writingActions() {
    // Fields in order are id, caption, steps, act, told, failureEnds and stepsWrite, with
    // backupTold added only for Clear. Only the five actions from Add to InsertAfter end the
    // program on failure, and all five act by clicking save. Only Undo and Redo have steps that
    // write.
    static const std::vector<WritingAction> actions = {
        {"Add", "添加",
         inNotebook({select(2), toolbar(Add), type(ui::kTherapyCategory, "K"), type(ui::kTherapyName, "n")}), kSave,
         "错误： 添加记录失败！", true, false},
        {"Edit", "编辑", inNotebook({select(2), toolbar(Edit), type(ui::kIngredients, "新原料")}), kSave, kChangeFailed,
         true, false},
        {"EditCategory", "编辑", inNotebook({select(0), toolbar(Edit), type(ui::kTherapyCategory, "新K")}), kSave,
         kChangeFailed, true, false},
        {"InsertBefore", "前插", kInsertAtFirst, kSave, kChangeFailed, true, false},
        {"InsertAfter", "后插", inNotebook({select(1), toolbar(InsertAfter), type(ui::kTherapyName, "n")}), kSave,
         kChangeFailed, true, false},
        {"MoveUp", "上移", inNotebook({select(2)}), toolbar(MoveUp), kChangeFailed, false, false},
        {"MoveDown", "下移", inNotebook({select(2)}), toolbar(MoveDown), kChangeFailed, false, false},
        {"LevelUp", "上调", inNotebook({select(2), "answer input 新名", "answer yes"}), toolbar(LevelUp), kChangeFailed,
         false, false},
        {"LevelDown", "下调", inNotebook({select(0), "answer input M", "answer yes"}), toolbar(LevelDown),
         kChangeFailed, false, false},
        {"DeleteEntry", "删除", inNotebook({select(2), "answer yes"}), toolbar(Delete), kChangeFailed, false, false},
        {"DeleteCategory", "删除", inNotebook({select(0), "answer yes"}), toolbar(Delete), kChangeFailed, false, false},
        {"Clear", "清空", inNotebook({select(2), "answer yes"}), line::menu(ui::kFileMenu, ui::kClearItem),
         "错误 我的家庭食疗数据库清空失败！", false, false, "错误 自动备份失败！数据库文件未被改动。"},
        {"Import", "导入", inNotebook({select(2), "answer file import.toml"}),
         line::menu(ui::kFileMenu, ui::kImportNotebookItem), "", false, false},
        {"Copy",
         "复制",
         {line::click(ui::kGeneralBookButton), select(1)},
         line::menu(ui::kEditMenu, ui::kCopyToNotebookItem),
         "",
         false,
         false},
        {"Undo", "", then(kInsertAtFirst, kSave), kUndo, kChangeFailed, false, true},
        {"Redo", "", then(then(kInsertAtFirst, kSave), kUndo), line::menu(ui::kEditMenu, ui::kRedoItem), kChangeFailed,
         false, true},
    };
    return actions;
}

// Searches the table in order and throws std::out_of_range, naming the id, when no action has it.
const WritingAction& writingAction(const std::string& id) {
    const auto& actions = writingActions();
    const auto found =
        std::find_if(actions.begin(), actions.end(), [&](const auto& action) { return action.id == id; });
    if (found == actions.end()) throw std::out_of_range("no writing action " + id);
    return *found;
}

}  // namespace soravel::testing
