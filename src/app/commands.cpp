// The main window's wiring: which handler each menu item, toolbar button and
// control runs, and the controls of the windows it owns.
#include "app/program.h"
#include "browse/browse.h"
#include "data/database_switch.h"
#include "info/info.h"
#include "lookup/incompatibility.h"
#include "maintenance/maintenance.h"
#include "edit/edit.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

void bindIncompatibilityWindow() {
    bindEvent("incompat", "", Event::Created, [](int) { incompatibilityWindowCreated(); });
    bindEvent("incompat", "", Event::Destroyed, [](int) { incompatibilityWindowDestroyed(); });
    bindEvent("incompat", "按钮1", Event::Click, [](int) { searchIncompatibility(); });
    bindEvent("incompat", "按钮4", Event::Click, [](int) { continueIncompatibilitySearch(); });
    bindEvent("incompat", "按钮2", Event::Click, [](int) { firstIncompatibility(); });
    bindEvent("incompat", "按钮5", Event::Click, [](int) { previousIncompatibility(); });
    bindEvent("incompat", "按钮6", Event::Click, [](int) { nextIncompatibility(); });
    bindEvent("incompat", "按钮3", Event::Click, [](int) { closeIncompatibilityWindow(); });
}

void bindInformationWindow() {
    bindEvent("info", "", Event::Created, [](int) { showSystemInformation(); });
    bindEvent("info", "按钮1", Event::Click, [](int) { closeWindow("info"); });
}

void bindPrintWindow() {
    bindEvent("print", "", Event::Created, [](int) { composePrintText(); });
    // What the box shows, with the user's changes, is what goes out.
    bindEvent("print", "按钮1", Event::Click, [](int) { saveTextOutput(text("print", "编辑框1")); });
    bindEvent("print", "按钮2", Event::Click, [](int) { printOutput(text("print", "编辑框1")); });
}

}  // namespace

void mainToolbarClicked(int button) {
    switch (button) {
    case 1: loadWindow("info", "main"); break;
    case 2: buildCategoryTree(); break;
    case 4: backupDatabases(); break;
    case 5: restoreDatabases(); break;
    case 6: clearPersonalDatabase(); break;
    case 8: writeToAuthor(); break;
    case 9: startUpgrade(); break;
    case 10: openHelp(); break;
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
    bindEvent("main", "按钮1", Event::Click, [](int) { searchEntry(); });
    bindEvent("main", "工具条2", Event::ToolbarClick, editToolbarClicked);
    for (const char* save : {"按钮4", "按钮2"}) bindEvent("main", save, Event::Click, [](int) { saveEntry(); });
    for (const char* cancel : {"按钮5", "按钮3"}) bindEvent("main", cancel, Event::Click, [](int) { cancelEntry(); });
    bindMenu("main", "文件", "刷新", buildCategoryTree);
    bindMenu("main", "文件", "系统信息", [] { loadWindow("info", "main"); });
    bindMenu("main", "文件", "数据备份", backupDatabases);
    bindMenu("main", "文件", "数据恢复", restoreDatabases);
    bindMenu("main", "文件", "数据清空", clearPersonalDatabase);
    bindMenu("main", "文件", "退出", [] { closeWindow("main"); });
    bindMenu("main", "在线咨询", "疑难疾病咨询", writeToAuthor);
    bindMenu("main", "在线咨询", "食疗小方疑问咨询", writeToAuthor);
    bindMenu("main", "升级", "软件在线升级", startUpgrade);
    bindMenu("main", "食物相克", "食物相克查询", [] { loadWindow("incompat", "main"); });
    bindMenu("main", "打印", "打印成文本", [] { saveTextOutput(printTextOfCurrentEntry()); });
    bindMenu("main", "打印", "打印输出", [] { loadWindow("print", "main"); });
    bindMenu("main", "帮助", "Soravel帮助", openHelp);
    bindMenu("main", "帮助", "许可协议", [] { loadWindow("terms", "main"); });
    bindMenu("main", "帮助", "给我来信", writeToAuthor);
    bindMenu("main", "帮助", "访问作者主页", visitAuthorPage);
    bindMenu("main", "帮助", "关于", [] { loadWindow("about", "main"); });
    bindIncompatibilityWindow();
    bindInformationWindow();
    bindPrintWindow();
    // The terms window's one button; the terms need not be agreed to.
    bindEvent("terms", "按钮1", Event::Click, [](int) { closeWindow("terms"); });
}

}  // namespace soravel
