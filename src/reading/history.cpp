#include <algorithm>
#include <vector>

#include "browse/browse.h"
#include "browse/sidebar.h"
#include "forms/names.h"
#include "reading/reader_settings.h"
#include "reading/reading.h"
#include "reading/reading_internal.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

constexpr int kHistoryLength = 100;

// The entries viewed, oldest first, and the one the reader stands at.
std::vector<NamedEntry> history;
int at = -1;

bool showingCurrent() {
    return at >= 0 && mainState().shownEntry == history[static_cast<size_t>(at)];
}

void goTo(int place) {
    if (place < 0 || place >= static_cast<int>(history.size())) return;
    const NamedEntry& entry = history[static_cast<size_t>(place)];
    // The reader may keep a pending edit of the notebook instead; the place stays.
    if (entry.book != mainState().book && !showBook(entry.book)) return;
    at = place;
    showEntry(entry);
}

// The item of the entry: the first of that name under an item of its category.
int itemOfEntry(const NamedEntry& entry) {
    const int count = itemCount(ui::kMainWindow, ui::kCategoryTree);
    bool inCategory = false;
    for (int item = 0; item < count; ++item) {
        const std::string text = itemText(ui::kMainWindow, ui::kCategoryTree, item);
        if (isCategoryItem(item)) {
            inCategory = text == entry.category;
        } else if (inCategory && text == entry.name) {
            return item;
        }
    }
    return -1;
}

}  // namespace

void loadHistory() {
    history = entryList("history");
    at = std::min(settingNumber("history/at", 0, 0, kHistoryLength), static_cast<int>(history.size())) - 1;
}

void keepHistory() {
    setEntryList("history", history);
    readerSettings()["history/at"] = std::to_string(at + 1);
}

bool showEntry(const NamedEntry& entry) {
    if (entry.book != mainState().book && !showBook(entry.book)) return false;
    const int item = itemOfEntry(entry);
    if (item < 0) return false;
    // Chosen again, the item shows its entry afresh.
    if (selectedItem(ui::kMainWindow, ui::kCategoryTree) == item) {
        treeSelectionChanged();
    } else {
        selectItem(ui::kMainWindow, ui::kCategoryTree, item);
    }
    return true;
}

void followShownEntry() {
    const auto& shown = mainState().shownEntry;
    if (shown && !showingCurrent()) {
        history.resize(static_cast<size_t>(at + 1));  // the entries ahead give way
        history.push_back(*shown);
        if (history.size() > static_cast<size_t>(kHistoryLength)) history.erase(history.begin());
        at = static_cast<int>(history.size()) - 1;
    }
    markFavourite();
}

void goBack() {
    goTo(showingCurrent() ? at - 1 : at);
}

void goForward() {
    goTo(at + 1);
}

}  // namespace soravel
