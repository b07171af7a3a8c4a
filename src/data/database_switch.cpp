#include "data/database_switch.h"

#include <optional>
#include <string>
#include <vector>

#include "browse/browse.h"
#include "platform/files.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

struct SidebarSwitch {
    std::string alias;
    int foodsTop, dishesTop, personalTop, treeTop;  // tops of 图形按钮2, 图形按钮3, 图形按钮4 and the tree
    std::vector<std::string> shown;
    std::vector<std::string> hidden;
    std::optional<std::string> caption;       // set on the therapy panel
    std::optional<std::string> openFailure;  // shown when the database does not open
};

void switchDatabase(const SidebarSwitch& to) {
    clearItems("main", "树型框1");
    moveControl("main", "图形按钮2", 0, to.foodsTop, 168, 15);
    moveControl("main", "图形按钮3", 0, to.dishesTop, 168, 15);
    moveControl("main", "图形按钮4", 0, to.personalTop, 168, 15);
    moveControl("main", "树型框1", 0, to.treeTop, 168, 404);
    for (const auto& control : to.shown) setVisible("main", control, true);
    for (const auto& control : to.hidden) setVisible("main", control, false);
    if (to.caption) setText("main", "分组框3", *to.caption);
    closeDatabase();
    openDatabase(to.alias);
    if (to.openFailure) {
        if (isDatabaseOpen(to.alias)) {
            buildCategoryTree();
        } else {
            messageBox(*to.openFailure, kMessageOk);
        }
        return;
    }
    // A personal database that exists but does not open is kept as it is;
    // the user learns of it instead of seeing an empty notebook.
    if (!isDatabaseOpen(to.alias) && fileExists(to.alias + ".edb")) {
        messageBox("我的家庭食疗数据库打开错误，文件已保留，请检查数据文件！", kMessageError, "错误");
    }
    buildCategoryTree();
}

const char* kOpenFailure = "此数据库打开错误！请重新启动软件!若有什么问题请致信于作者！";

}  // namespace

void switchToGeneralDatabase() {
    switchDatabase({"data", 419, 434, 449, 15, {"分组框3", "分组框4", "按钮6", "按钮7"}, {"工具条2", "按钮4", "按钮5"},
                    "家庭食疗数据库：", kOpenFailure});
}

void switchToFoodDatabase() {
    switchDatabase({"swsj", 15, 434, 449, 30, {"分组框2", "分组框4", "按钮6", "按钮7"},
                    {"按钮4", "按钮5", "分组框3", "工具条2", "按钮2", "按钮3"}, std::nullopt, kOpenFailure});
}

void switchToDishDatabase() {
    switchDatabase({"slys", 15, 30, 449, 45, {"分组框3", "分组框4", "按钮6", "按钮7"}, {"工具条2", "按钮4", "按钮5"},
                    "家庭食疗药膳：", "数据库打开错误，请重新启动软件，若有什么问题请致信于作者！！"});
}

void switchToPersonalDatabase() {
    switchDatabase({"wdsj", 15, 30, 45, 60, {"分组框3", "工具条2", "按钮4", "按钮5"}, {"分组框4", "按钮6", "按钮7"},
                    "我的家庭食疗：", std::nullopt});
}

}  // namespace soravel
