/*
 * Keeps the reader's favourite entries as a list in the reading lists under the "favourites"
 * group, saved again after every change. The main window's shown entry is added or removed by
 * toggleFavourite, and markFavourite checks the menu item to match. listFavourites looks up each
 * favourite in its book's database, and the favourites window greys those not found. Opening or
 * removing a row relies on stillThere, which listFavourites fills, so the list must be shown
 * before a row is chosen.
 */
#include <algorithm>
#include <climits>
#include <vector>

#include "browse/browse.h"
#include "forms/names.h"
#include "reading/reader_settings.h"
#include "reading/reading.h"
#include "reading/reading_internal.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

// The reader's favourites, in the order chosen, and in the favourites window
// whether each is still in its book.
std::vector<NamedEntry> favourites;
// One flag per favourite, in the same order; removeChosenFavourite erases both vectors at the same
// row to keep them aligned.
std::vector<bool> stillThere;

// A linear search using NamedEntry's equality, so book, category and name must all match.
bool isFavourite(const NamedEntry& entry) {
    return std::find(favourites.begin(), favourites.end(), entry) != favourites.end();
}

// Replaces every key of the group and then writes the whole reading lists file.
void keepFavourites() {
    setEntryList(readingLists(), "favourites", favourites);
    saveReadingLists();
}

// Looks for each favourite in its book through this window's own hold on the
// database; the place in it, which the main window shares, is kept.
std::vector<bool> findInBooks(const std::vector<NamedEntry>& entries) {
    std::vector<bool> found(entries.size(), false);
    for (const BookInfo& book : books()) {
        const auto inBook = [&](const NamedEntry& e) { return e.book == book.book; };
        // A book holding none of the entries is skipped without opening its database.
        if (std::none_of(entries.begin(), entries.end(), inBook)) continue;
        if (!openDatabase(book.alias, book.access())) continue;
        const int place = recordNumber();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (!inBook(entries[i])) continue;
            // Each search starts again from the first record, because findRecord leaves the place
            // where it stopped.
            goFirst();
            found[i] =
                findRecord([&] { return readField(1) == entries[i].category && readField(2) == entries[i].name; });
        }
        goFirst();
        // Puts back the shared place: with place 5, going first and skipping 4 lands on record 5.
        skipRecords(place - 1);
        closeDatabase();
    }
    return found;
}

void showList() {
    std::vector<ListRow> rows;
    for (size_t i = 0; i < favourites.size(); ++i) {
        const NamedEntry& f = favourites[i];
        // The flag marks the row to be greyed when the entry was not found.
        rows.push_back({f.name + "（" + f.category + "，" + bookInfo(f.book).displayName + "）", !stillThere[i]});
    }
    setListRows(kFavouritesWindow, kFavouriteList, rows);
}

}  // namespace

void loadFavourites() {
    // INT_MAX means no length limit trims the stored favourites.
    favourites = entryList(readingLists(), "favourites", INT_MAX);
}

void markFavourite() {
    const auto& shown = mainState().shownEntry;
    setMenuChecked(kMainWindow, kFavouritesMenu, kFavouriteItem, shown && isFavourite(*shown));
}

std::vector<NamedEntry> favouriteEntries() {
    return favourites;
}

void toggleFavourite() {
    const auto& shown = mainState().shownEntry;
    if (!shown) {
        messageBox("请先在目录中选择一项！", MessageKind::Error, "错误！");
        return;
    }
    if (isFavourite(*shown)) {
        std::erase(favourites, *shown);
    } else {
        favourites.push_back(*shown);
    }
    keepFavourites();
}

void listFavourites() {
    stillThere = findInBooks(favourites);
    showList();
}

void openChosenFavourite() {
    const int row = chosenRow(kFavouritesWindow, kFavouriteList);
    if (row < 0 || row >= static_cast<int>(favourites.size())) return;
    const NamedEntry entry = favourites[static_cast<size_t>(row)];
    // The entry may have gone since the list was made: it is greyed then.
    if (stillThere[static_cast<size_t>(row)] && !findInBooks({entry}).front()) {
        stillThere[static_cast<size_t>(row)] = false;
        showList();
    }
    if (!stillThere[static_cast<size_t>(row)]) {
        messageBox("这一条已不在书中，可以从收藏中删除。", MessageKind::Information);
        return;
    }
    // The favourites window is closed before the main window shows the entry.
    closeWindow(kFavouritesWindow);
    showEntryInMainWindow(entry);
}

void removeChosenFavourite() {
    const int row = chosenRow(kFavouritesWindow, kFavouriteList);
    if (row < 0 || row >= static_cast<int>(favourites.size())) return;
    // Only an explicit No cancels; any other answer goes on with the removal.
    if (messageBox("确实要从收藏中删除这一条吗？", MessageKind::Question, "注意！") == Answer::No) return;
    favourites.erase(favourites.begin() + row);
    stillThere.erase(stillThere.begin() + row);
    keepFavourites();
    showList();
}

}  // namespace soravel
