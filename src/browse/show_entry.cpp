// Every route that opens an entry in the main window comes through here: the
// find window, history, favourites, the clash window's book and whatever
// links to an entry. The entry shown is announced where it changes, once per
// browsing action.
#include <functional>
#include <optional>

#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "browse/reading_page.h"
#include "browse/sidebar.h"
#include "data/main_state.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

std::function<void(int record)> clashOpener;
std::function<void()> shownEntryListener;
int changesHeld = 0;
std::optional<NamedEntry> announced;

// The main window shows `book`, as its sidebar button would; with the book
// shown already, a pending edit is asked about all the same.
bool switchTo(Book book) {
    return book != mainState().book ? showBook(book) : mayDropPendingEdit();
}

// Selects the item; chosen again, it shows its entry afresh.
bool showItem(int item) {
    if (item < 0) return false;
    if (selectedItem(ui::kMainWindow, ui::kCategoryTree) == item) {
        treeSelectionChanged();
    } else {
        selectItem(ui::kMainWindow, ui::kCategoryTree, item);
    }
    return true;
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

ShownEntryChange::ShownEntryChange() {
    ++changesHeld;
}

ShownEntryChange::~ShownEntryChange() {
    if (--changesHeld == 0) shownEntryMayHaveChanged();
}

void shownEntryMayHaveChanged() {
    if (changesHeld > 0) return;
    refreshReadingPage();
    if (announced == mainState().shownEntry) return;
    announced = mainState().shownEntry;
    if (shownEntryListener) shownEntryListener();
}

void setShownEntryListener(std::function<void()> listener) {
    shownEntryListener = std::move(listener);
}

void setClashOpener(std::function<void(int record)> opener) {
    clashOpener = std::move(opener);
}

bool showEntryInMainWindow(Book book, int record) {
    if (book == Book::Clashes) {
        if (clashOpener) clashOpener(record);
        return clashOpener != nullptr;
    }
    ScopedStoreContext mainWindow(ui::kMainWindow);
    ShownEntryChange change;
    return switchTo(book) && showItem(itemOfRecord(record, true));
}

bool showEntryInMainWindow(const NamedEntry& entry) {
    ScopedStoreContext mainWindow(ui::kMainWindow);
    ShownEntryChange change;
    return switchTo(entry.book) && showItem(itemOfEntry(entry));
}

}  // namespace soravel
