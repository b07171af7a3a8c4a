// The main window's wiring: which handler each menu item, toolbar button and
// control runs.
#include "app/program.h"
#include "browse/browse.h"
#include "data/database_switch.h"
#include "edit/edit.h"
#include "platform/toolkit.h"

namespace soravel {

void mainToolbarClicked(int button) {
    switch (button) {
    case 2: buildCategoryTree(); break;
    default: break;  // separators and the caption-less button do nothing
    }
}

void bindMainWindow() {
    bindEvent("main", "", Event::Created, [](int) { mainWindowCreated(); });
    bindEvent("main", "工具条1", Event::ToolbarClick, mainToolbarClicked);
    bindEvent("main", "图形按钮1", Event::Click, [](int) { switchToGeneralDatabase(); });
    bindEvent("main", "图形按钮2", Event::Click, [](int) { switchToFoodDatabase(); });
    bindEvent("main", "图形按钮3", Event::Click, [](int) { switchToDishDatabase(); });
    bindEvent("main", "图形按钮4", Event::Click, [](int) { switchToPersonalDatabase(); });
    bindEvent("main", "树型框1", Event::SelectionChanged, [](int) { treeSelectionChanged(); });
    bindEvent("main", "按钮6", Event::Click, [](int) { showPreviousRecord(); });
    bindEvent("main", "按钮7", Event::Click, [](int) { showNextRecord(); });
    bindEvent("main", "工具条2", Event::ToolbarClick, editToolbarClicked);
    for (const char* save : {"按钮4", "按钮2"}) bindEvent("main", save, Event::Click, [](int) { saveEntry(); });
    for (const char* cancel : {"按钮5", "按钮3"}) bindEvent("main", cancel, Event::Click, [](int) { cancelEntry(); });
    bindMenu("main", "文件", "刷新", buildCategoryTree);
    bindMenu("main", "文件", "退出", [] { closeWindow("main"); });
}

}  // namespace soravel
