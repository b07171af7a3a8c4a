#include <string>

#include "browse/browse.h"
#include "data/database_switch.h"
#include "data/text_rules.h"
#include "lookup/incompatibility.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

constexpr const char* kWindow = "incompat";
constexpr const char* kSearch = "按钮1";
constexpr const char* kContinue = "按钮4";

void showIncompatibility() {
    setText(kWindow, "编辑框2", readField(1));
    setText(kWindow, "编辑框3", readField(2));
    setText(kWindow, "编辑框4", readField(3));
}

void showRecordNumber() {
    setPartText(kWindow, "状态条1", 1, std::to_string(recordNumber()));
}

// The typed food name, or nothing after telling the user to type one.
std::string typedFood() {
    const std::string food = trimSpaces(text(kWindow, "编辑框1"));
    if (food.empty()) messageBox("请输入欲寻找食物相克名称！", kMessageError, "错误");
    return food;
}

// Matches on the first food from record `start` on come before any match on
// the second food; when neither stage finds one the store is after the last record.
bool findIncompatibility(int start, const std::string& food) {
    for (int field : {1, 2}) {
        goToRecord(start);
        if (findRecord([&] { return fieldMatches(field, food); })) return true;
    }
    return false;
}

void reportNotFound() {
    messageBox("未找到指定的食物名称！", kMessageInformation);
}

}  // namespace

void incompatibilityWindowCreated() {
    openDatabase("xksj");
    if (!isDatabaseOpen("xksj")) {
        messageBox("数据库打开错误，请重新启动软件，若有什么问题请致信于作者！！", kMessageOk);
        return;
    }
    goFirst();
    showIncompatibility();
    showRecordNumber();
    setDisabled(kWindow, kContinue, true);
    setDisabled(kWindow, kSearch, false);
    setPartText(kWindow, "状态条1", 5, std::to_string(recordCount()));
}

void incompatibilityWindowDestroyed() {
    selectDatabase("xksj");
    closeDatabase();
    // The main window gets the general database back, in its own context.
    ScopedStoreContext mainWindow("main");
    switchToGeneralDatabase();
    buildCategoryTree();
}

void searchIncompatibility() {
    setDisabled(kWindow, kContinue, false);
    setDisabled(kWindow, kSearch, true);
    const std::string food = typedFood();
    if (food.empty()) {
        setDisabled(kWindow, kSearch, false);
        return;
    }
    if (!findIncompatibility(1, food)) {
        reportNotFound();
        return;
    }
    showIncompatibility();
    showRecordNumber();
}

void continueIncompatibilitySearch() {
    setDisabled(kWindow, kContinue, false);
    const std::string food = typedFood();
    if (food.empty()) return;
    if (!findIncompatibility(recordNumber() + 1, food)) {
        reportNotFound();
        setDisabled(kWindow, kContinue, true);
        setDisabled(kWindow, kSearch, false);
        return;
    }
    showIncompatibility();
    setDisabled(kWindow, kSearch, false);
    showRecordNumber();
}

void firstIncompatibility() {
    goFirst();
    showIncompatibility();
    showRecordNumber();
}

void nextIncompatibility() {
    if (recordNumber() < recordCount()) {
        skipRecords(1);
        showIncompatibility();
    }
    showRecordNumber();
}

void previousIncompatibility() {
    if (recordNumber() > 1) {
        skipRecords(-1);
        showIncompatibility();
    }
    showRecordNumber();
}

void closeIncompatibilityWindow() {
    closeWindow(kWindow);
    ScopedStoreContext mainWindow("main");
    switchToFoodDatabase();
}

}  // namespace soravel
