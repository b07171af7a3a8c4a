#include <string>

#include "app/app_state.h"
#include "browse/browse.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

// The boxes of each panel, in the order fields 2, 1, 3, 4, 5, 6 are read.
const char* const kTherapyBoxes[] = {"编辑框7", "编辑框8", "编辑框9", "编辑框10", "编辑框11", "编辑框12"};
const char* const kFoodBoxes[] = {"编辑框1", "编辑框2", "编辑框3", "编辑框4", "编辑框5", "编辑框6"};
constexpr int kFieldOrder[] = {2, 1, 3, 4, 5, 6};

void fillPanel(const char* const (&boxes)[6]) {
    for (int i = 0; i < 6; ++i) setText("main", boxes[i], readField(kFieldOrder[i]));
}

void clearPanel(const char* const (&boxes)[6]) {
    for (const char* box : boxes) setText("main", box, "");
}

}  // namespace

bool isCategoryItem(int item) { return parentItem("main", "树型框1", item) == -1; }

void fillTherapyPanel() { fillPanel(kTherapyBoxes); }

void fillFoodPanel() { fillPanel(kFoodBoxes); }

void clearTherapyPanel() { clearPanel(kTherapyBoxes); }

void clearFoodPanel() { clearPanel(kFoodBoxes); }

void showTherapyRecord(int recordNumber) {
    goToRecord(recordNumber);
    fillTherapyPanel();
}

void showFoodRecord(int recordNumber) {
    goToRecord(recordNumber);
    fillFoodPanel();
}

void treeSelectionChanged() {
    clearFoodPanel();
    clearTherapyPanel();
    const int s = selectedItem("main", "树型框1");
    app.selectedItemIndex = s;
    for (int button = 1; button <= 9; ++button) {
        clearButtonState("main", "工具条2", button, kButtonDisabled);
        clearButtonState("main", "工具条2", button, kButtonPressed);
    }
    const bool category = isCategoryItem(s);
    // With nothing selected every position test fails, as for an item past the end.
    const bool last = s < 0 || s == itemCount("main", "树型框1") - 1;
    const bool categoryAbove = isCategoryItem(s - 1);
    const bool categoryBelow = isCategoryItem(s + 1);
    auto disableWhen = [](int button, bool condition) {
        if (condition) setButtonState("main", "工具条2", button, kButtonDisabled);
    };
    disableWhen(3, last);
    disableWhen(4, category || s == 0 || categoryAbove);
    disableWhen(5, category || last || categoryBelow);
    disableWhen(6, category || s == 0 || categoryAbove || categoryBelow);
    disableWhen(7, !category || last || categoryBelow);
    if (category) return;
    app.selectedRecordNumber = itemData("main", "树型框1", s);
    if (isVisible("main", "分组框3")) {
        showTherapyRecord(app.selectedRecordNumber);
    } else {
        showFoodRecord(app.selectedRecordNumber);
    }
}

void showNextRecord() {
    if (recordNumber() >= recordCount()) return;
    skipRecords(1);
    fillTherapyPanel();
}

void showPreviousRecord() {
    if (recordNumber() <= 1) return;
    skipRecords(-1);
    fillTherapyPanel();
}

}  // namespace soravel
