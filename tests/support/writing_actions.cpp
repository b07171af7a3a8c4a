#include "writing_actions.h"

#include <algorithm>
#include <stdexcept>

namespace soravel::testing {

namespace {

const std::string kShowNotebook = "click main 图形按钮4";

std::vector<std::string> inNotebook(std::vector<std::string> steps) {
    steps.insert(steps.begin(), kShowNotebook);
    return steps;
}

std::vector<std::string> then(std::vector<std::string> steps, const std::string& step) {
    steps.push_back(step);
    return steps;
}

const char* const kChangeFailed = "记录错误 修改记录失败！";

// 前插 at the first record rewrites every record: the longest write there is.
const std::vector<std::string> kInsertAtFirst =
    inNotebook({"select main 树型框1 1", "toolbar main 工具条2 2", "type main 编辑框7 新名"});
const std::string kSave = "click main 按钮4";

}  // namespace

const std::vector<WritingAction>& writingActions() {
    static const std::vector<WritingAction> actions = {
        {"Add", "添加",
         inNotebook({"select main 树型框1 2", "toolbar main 工具条2 0", "type main 编辑框8 K", "type main 编辑框7 n"}),
         kSave, "错误： 添加记录失败！", true, false},
        {"Edit", "编辑", inNotebook({"select main 树型框1 2", "toolbar main 工具条2 1", "type main 编辑框9 新原料"}),
         kSave, kChangeFailed, true, false},
        {"EditCategory", "编辑",
         inNotebook({"select main 树型框1 0", "toolbar main 工具条2 1", "type main 编辑框8 新K"}), kSave, kChangeFailed,
         true, false},
        {"InsertBefore", "前插", kInsertAtFirst, kSave, kChangeFailed, true, false},
        {"InsertAfter", "后插", inNotebook({"select main 树型框1 1", "toolbar main 工具条2 3", "type main 编辑框7 n"}),
         kSave, kChangeFailed, true, false},
        {"MoveUp", "上移", inNotebook({"select main 树型框1 2"}), "toolbar main 工具条2 4", kChangeFailed, false,
         false},
        {"MoveDown", "下移", inNotebook({"select main 树型框1 2"}), "toolbar main 工具条2 5", kChangeFailed, false,
         false},
        {"LevelUp", "上调", inNotebook({"select main 树型框1 2", "answer input 新名", "answer yes"}),
         "toolbar main 工具条2 6", kChangeFailed, false, false},
        {"LevelDown", "下调", inNotebook({"select main 树型框1 0", "answer input M", "answer yes"}),
         "toolbar main 工具条2 7", kChangeFailed, false, false},
        {"DeleteEntry", "删除", inNotebook({"select main 树型框1 2", "answer yes"}), "toolbar main 工具条2 8",
         kChangeFailed, false, false},
        {"DeleteCategory", "删除", inNotebook({"select main 树型框1 0", "answer yes"}), "toolbar main 工具条2 8",
         kChangeFailed, false, false},
        {"Clear", "清空", inNotebook({"select main 树型框1 2", "answer yes"}), "menu 文件 数据清空",
         "错误 我的家庭食疗数据库清空失败！", false, false},
        {"Import", "导入", inNotebook({"select main 树型框1 2", "answer file import.toml"}),
         "menu 文件 导入到我的家庭食疗…", "", false, false},
        {"Copy",
         "复制",
         {"click main 图形按钮1", "select main 树型框1 1"},
         "menu 编辑 复制到我的家庭食疗",
         "",
         false,
         false},
        {"Undo", "", then(kInsertAtFirst, kSave), "menu 编辑 撤销", kChangeFailed, false, true},
        {"Redo", "", then(then(kInsertAtFirst, kSave), "menu 编辑 撤销"), "menu 编辑 重做", kChangeFailed, false, true},
    };
    return actions;
}

const WritingAction& writingAction(const std::string& id) {
    const auto& actions = writingActions();
    const auto found =
        std::find_if(actions.begin(), actions.end(), [&](const auto& action) { return action.id == id; });
    if (found == actions.end()) throw std::out_of_range("no writing action " + id);
    return *found;
}

}  // namespace soravel::testing
