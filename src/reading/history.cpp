#include <algorithm>
#include <vector>

#include "browse/browse.h"
#include "browse/pending_edit.h"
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

bool travelling = false;  // an entry of the history is being shown again

// Goes `step` places (1 or -1) from `place` on, as far as the next entry
// still in its book: the entries gone on the way, deleted or renamed, are
// dropped, so they never hold the reader back.
void goTo(int place, int step) {
    while (place >= 0 && place < static_cast<int>(history.size())) {
        const NamedEntry entry = history[static_cast<size_t>(place)];
        travelling = true;
        const bool shown = showEntryInMainWindow(entry);
        travelling = false;
        // The reader may keep a pending edit of the notebook instead; the place stays.
        if (mainState().book != entry.book || isEditPending()) return;
        if (shown) {
            at = place;
            return;
        }
        history.erase(history.begin() + place);
        if (place <= at) --at;
        if (step < 0) --place;
    }
}

}  // namespace

void loadHistory() {
    const SettingValues& lists = readingLists();
    history = entryList(lists, "history", kHistoryLength);
    // Without a place of its own, the reader stands at the newest entry.
    at = std::min(settingNumber(lists, "history/at", kHistoryLength, 0, kHistoryLength),
                  static_cast<int>(history.size())) -
         1;
}

void keepHistory() {
    setEntryList(readingLists(), "history", history);
    readingLists()["history/at"] = std::to_string(at + 1);
    saveReadingLists();
}

void shownEntryChanged() {
    const auto& shown = mainState().shownEntry;
    if (shown && !travelling && !showingCurrent()) {
        history.resize(static_cast<size_t>(at + 1));  // the entries ahead give way
        history.push_back(*shown);
        if (history.size() > static_cast<size_t>(kHistoryLength)) history.erase(history.begin());
        at = static_cast<int>(history.size()) - 1;
    }
    markFavourite();
}

std::vector<NamedEntry> recentEntries(int count) {
    std::vector<NamedEntry> recent;
    for (auto it = history.rbegin(); it != history.rend() && static_cast<int>(recent.size()) < count; ++it) {
        if (std::find(recent.begin(), recent.end(), *it) == recent.end()) recent.push_back(*it);
    }
    return recent;
}

void goBack() {
    goTo(showingCurrent() ? at - 1 : at, -1);
}

void goForward() {
    goTo(at + 1, 1);
}

}  // namespace soravel
