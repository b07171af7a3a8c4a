/*
 * Keeps the main window's two entry panels, the category tree and the edit toolbar in step with
 * the record store. Tree selection, search hits and the next and previous steps all end in
 * fillPanel or clearPanel. These write the boxes and mainState's shownRecord and shownEntry, then
 * tell the reading page and the shown-entry listener. Callers that change several things hold a
 * ShownEntryChange, so the listener hears once, when the change ends. A pending edit is asked
 * about before the selection moves.
 */
#include <string>

#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "browse/reading_page.h"
#include "data/catalogue.h"
#include "data/main_state.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

using ui::EditAction;

namespace {

// The name is read first, then the category and the long texts.
constexpr int kFieldOrder[] = {2, 1, 3, 4, 5, 6};

}  // namespace

void fillPanel(const ui::Panel& panel) {
    for (int field : kFieldOrder) setText(ui::kMainWindow, panel.box(field), readField(field));
    mainState().shownRecord = recordNumber();
    const std::string name = readField(2);
    // A record with an empty name leaves no shown entry, so nothing can be favourited or announced
    // for it.
    if (name.empty()) {
        mainState().shownEntry.reset();
    } else {
        mainState().shownEntry = NamedEntry{mainState().book, readField(1), name};
    }
    panelChanged();
    shownEntryMayHaveChanged();
}

void clearPanel(const ui::Panel& panel) {
    for (ui::Name box : panel.boxes) setText(ui::kMainWindow, box, "");
    mainState().shownRecord = 0;
    mainState().shownEntry.reset();
    panelChanged();
    shownEntryMayHaveChanged();
}

const ui::Panel& shownPanel() {
    return bookInfo(mainState().book).layout == Layout::Food ? ui::kFoodPanel : ui::kTherapyPanel;
}

bool isCategoryItem(int item) {
    return parentItem(ui::kMainWindow, ui::kCategoryTree, item) == -1;
}

void treeSelectionChanged() {
    // Another item chosen while an edit is pending: on No the edited item
    // stays selected, with the texts typed.
    if (selectedItem(ui::kMainWindow, ui::kCategoryTree) != mainState().selectedItem && !mayDropPendingEdit()) {
        selectItemQuietly(ui::kMainWindow, ui::kCategoryTree, mainState().selectedItem);
        return;
    }
    ShownEntryChange change;
    // The panel in view is filled below, or emptied for a category.
    const ui::Panel& shown = shownPanel();
    // The panel of the other layout is emptied, so no text from a book shown before stays in it.
    clearPanel(&shown == &ui::kFoodPanel ? ui::kTherapyPanel : ui::kFoodPanel);
    const int s = selectedItem(ui::kMainWindow, ui::kCategoryTree);
    mainState().selectedItem = s;
    mainState().selectedItemBook = mainState().book;
    endPendingEdit();
    // Every button from Edit through Delete starts enabled and unpressed; the checks below disable
    // only those the position forbids.
    for (int button = int(EditAction::Edit); button <= int(EditAction::Delete); ++button) {
        clearButtonState(ui::kMainWindow, ui::kEditToolbar, button, kButtonDisabled);
        clearButtonState(ui::kMainWindow, ui::kEditToolbar, button, kButtonPressed);
    }
    const bool category = isCategoryItem(s);
    // With nothing selected every position test fails, as for an item past the end.
    const bool last = s < 0 || s == itemCount(ui::kMainWindow, ui::kCategoryTree) - 1;
    const bool categoryAbove = isCategoryItem(s - 1);
    const bool categoryBelow = isCategoryItem(s + 1);
    auto disableWhen = [](EditAction button, bool condition) {
        if (condition) setButtonState(ui::kMainWindow, ui::kEditToolbar, int(button), kButtonDisabled);
    };
    disableWhen(EditAction::InsertAfter, last);
    // Entries move only among the entries of their own category. MoveUp is off for a category, for
    // item 0, and for the first entry under its category heading.
    disableWhen(EditAction::MoveUp, category || s == 0 || categoryAbove);
    disableWhen(EditAction::MoveDown, category || last || categoryBelow);
    disableWhen(EditAction::LevelUp, category || s == 0 || categoryAbove || categoryBelow);
    // LevelDown applies only to a category that has an entry below it.
    disableWhen(EditAction::LevelDown, !category || last || categoryBelow);
    if (category) {
        clearPanel(shown);
        return;
    }
    // The tree item's data is a record number; the store must stand on it before fillPanel reads
    // the fields.
    mainState().selectedRecord = itemData(ui::kMainWindow, ui::kCategoryTree, s);
    goToRecord(mainState().selectedRecord);
    fillPanel(shown);
}

void showRecordSelected(const ui::Panel& panel) {
    ShownEntryChange change;
    const int record = recordNumber();
    selectItem(ui::kMainWindow, ui::kCategoryTree, itemOfRecord(record, !readField(2).empty()));
    // The record number is read before the tree is touched, and goToRecord puts the store back on
    // it before fillPanel reads the fields.
    goToRecord(record);
    fillPanel(panel);
}

void panelFollowsTree() {
    // With nothing selected, both panels are emptied under one change, so listeners hear once.
    if (selectedItem(ui::kMainWindow, ui::kCategoryTree) >= 0) {
        treeSelectionChanged();
        return;
    }
    ShownEntryChange change;
    clearPanel(ui::kFoodPanel);
    clearPanel(ui::kTherapyPanel);
}

void showNextRecord() {
    // Short-circuiting means the pending edit is asked about only when a step is possible; at the
    // last record nothing happens.
    if (recordNumber() >= recordCount() || !mayDropPendingEdit()) return;
    skipRecords(1);
    showRecordSelected(ui::kTherapyPanel);
}

void showPreviousRecord() {
    if (recordNumber() <= 1 || !mayDropPendingEdit()) return;
    skipRecords(-1);
    showRecordSelected(ui::kTherapyPanel);
}

}  // namespace soravel
