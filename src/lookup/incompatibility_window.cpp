#include <string>
#include <vector>

#include "browse/browse.h"
#include "data/catalogue.h"
#include "data/text_rules.h"
#include "forms/names.h"
#include "lookup/incompatibility.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

constexpr Name kWindow = kIncompatibilityWindow;
constexpr Name kSearch = kClashSearchButton;
constexpr Name kContinue = kClashContinueButton;

void showIncompatibility() {
    setText(kWindow, kFirstFoodBox, readField(1));
    setText(kWindow, kSecondFoodBox, readField(2));
    setText(kWindow, kClashBox, readField(3));
}

// Which of "查询" and "继续查询" the reader may press; Enter in the food box
// presses the first of them that is enabled.
bool searchEnabled = true;

void enableSearches(bool search, bool continued) {
    searchEnabled = search;
    setDisabled(kWindow, kSearch, !search);
    setDisabled(kWindow, kContinue, !continued);
}

void showRecordNumber() {
    setPartText(kWindow, kClashStatusBar, kClashRecordPart, std::to_string(recordNumber()));
}

// The typed food name, or nothing after telling the user to type one.
std::string typedFood() {
    const std::string food = trimSpaces(text(kWindow, kFoodQueryBox));
    if (food.empty()) messageBox("请输入欲寻找食物相克名称！", MessageKind::Error, "错误");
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

// The records of the pairs the list shows, in its order.
std::vector<int> listedPairs;

// Lists every pair naming the food in either place, in record order, so a
// pair the two-stage search passes over is still in reach.
void listPairsOf(const std::string& food) {
    listedPairs.clear();
    std::vector<std::vector<std::string>> rows;
    goFirst();
    while (findRecord([&] { return fieldMatches(1, food) || fieldMatches(2, food); })) {
        listedPairs.push_back(recordNumber());
        rows.push_back({readField(1), readField(2)});
        skipRecords(1);
    }
    setRows(kWindow, kClashList, std::move(rows));
    setText(kWindow, kClashPairCount, "共 " + std::to_string(listedPairs.size()) + " 对");
}

void reportNotFound() {
    messageBox("未找到指定的食物名称！", MessageKind::Information);
}

}  // namespace

void incompatibilityWindowCreated() {
    const BookInfo& clashes = bookInfo(Book::Clashes);
    openDatabase(clashes.alias, clashes.access());
    if (!isDatabaseOpen(clashes.alias)) {
        messageBox("数据库打开错误，请重新启动软件，若有什么问题请致信于作者！！", MessageKind::Plain);
        return;
    }
    listedPairs.clear();
    goFirst();
    showIncompatibility();
    showRecordNumber();
    enableSearches(true, false);
    setPartText(kWindow, kClashStatusBar, kClashCountPart, std::to_string(recordCount()));
}

void incompatibilityWindowDestroyed() {
    selectDatabase(bookInfo(Book::Clashes).alias);
    closeDatabase();
}

void searchIncompatibility() {
    enableSearches(false, true);
    const std::string food = typedFood();
    if (food.empty()) {
        enableSearches(true, true);
        return;
    }
    listPairsOf(food);
    if (!findIncompatibility(1, food)) {
        reportNotFound();
        return;
    }
    showIncompatibility();
    showRecordNumber();
}

void continueIncompatibilitySearch() {
    const std::string food = typedFood();
    if (food.empty()) return;
    if (!findIncompatibility(recordNumber() + 1, food)) {
        reportNotFound();
        enableSearches(true, false);
        return;
    }
    showIncompatibility();
    enableSearches(true, true);
    showRecordNumber();
}

void searchTypedFood() {
    if (searchEnabled) {
        searchIncompatibility();
    } else {
        continueIncompatibilitySearch();
    }
}

void foodTyped() {
    enableSearches(true, false);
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

void showListedPair(int row) {
    if (row < 0 || row >= static_cast<int>(listedPairs.size())) return;
    showIncompatibilityRecord(listedPairs[static_cast<size_t>(row)]);
}

void closeIncompatibilityWindow() {
    closeWindow(kWindow);
}

void showIncompatibilityRecord(int record) {
    if (!isDatabaseOpen(bookInfo(Book::Clashes).alias) || record < 1 || record > recordCount()) return;
    goToRecord(record);
    showIncompatibility();
    showRecordNumber();
}

}  // namespace soravel
