/*
 * Carries the main window's place, size, zoom, sidebar split and reading layout, along with the
 * last book and entry, between runs through the reader settings. At start-up, restoreWindow must
 * come first, because it loads the settings file that rememberedBook and restoreReading then read.
 * rememberReading writes every key back and saves the file. Each value read goes through
 * settingNumber, so a missing or out-of-range value falls back to its default instead of failing.
 */
#include "browse/browse.h"
#include "browse/reading_page.h"
#include "browse/sidebar.h"
#include "data/main_state.h"
#include "forms/names.h"
#include "reading/reader_settings.h"
#include "reading/reading.h"
#include "reading/reading_internal.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

// Bounds every coordinate and size read back, so a damaged file cannot ask for an absurd
// placement; left and top may go as far negative.
constexpr int kFarAway = 1000000;   // beyond any desktop
constexpr int kRecentEntries = 10;  // on the reading page's start

}  // namespace

void toggleReadingLayout() {
    setReadingLayout(!readingLayout());
}

void restoreWindow() {
    loadReaderSettings();
    // A stored zoom of 120 lies within the range but is not a step, so it is ignored and the
    // current zoom stays; a stored 150 is taken.
    const int zoomPercent = settingNumber(readerSettings(), "window/zoom", 100, 100, 1000);
    if (isZoomStep(zoomPercent)) setZoom(zoomPercent);
    // A width beyond the splitter's reach is refused: the sidebar keeps its own.
    setSplitPosition(ui::kMainWindow, settingNumber(readerSettings(), "window/sidebar", 0, 0, kFarAway));
    // Width and height fall back to 0 yet must be at least 1, so a missing or zero size gives 0
    // and the whole placement is skipped.
    const int width = settingNumber(readerSettings(), "window/width", 0, 1, kFarAway);
    const int height = settingNumber(readerSettings(), "window/height", 0, 1, kFarAway);
    if (width > 0 && height > 0) {
        placeWindow(ui::kMainWindow, {settingNumber(readerSettings(), "window/left", 0, -kFarAway, kFarAway),
                                      settingNumber(readerSettings(), "window/top", 0, -kFarAway, kFarAway), width,
                                      height, settingNumber(readerSettings(), "window/maximized", 0, 0, 1) == 1});
    }
}

Book rememberedBook() {
    const auto book = readerSettings().find("last/book");
    // An unknown alias, or a book whose `*info->sidebarButton` does not hold, gives Book::General.
    const BookInfo* info = book == readerSettings().end() ? nullptr : findBook(book->second);
    return info && *info->sidebarButton ? info->book : Book::General;
}

void restoreReading() {
    // The lists file is loaded before the history and favourites are taken from it; the source set
    // below calls favouriteEntries and recentEntries each time it is called.
    loadReadingLists();
    loadHistory();
    loadFavourites();
    setReadingListsSource([] { return ReadingLists{favouriteEntries(), recentEntries(kRecentEntries)}; });
    setReadingLayout(settingNumber(readerSettings(), "window/reading", 0, 0, 1) == 1);
    // Only shown when the settings hold an entry; rememberReading stores one only for the book
    // that was showing.
    if (const auto entry = entryAt(readerSettings(), "last/entry")) showEntryInMainWindow(*entry);
}

void rememberReading() {
    SettingValues& values = readerSettings();
    const WindowPlacement place = windowPlacement(ui::kMainWindow);
    values["window/left"] = std::to_string(place.left);
    values["window/top"] = std::to_string(place.top);
    values["window/width"] = std::to_string(place.width);
    values["window/height"] = std::to_string(place.height);
    values["window/maximized"] = std::to_string(place.maximized ? 1 : 0);
    values["window/zoom"] = std::to_string(zoom());
    values["window/reading"] = std::to_string(readingLayout() ? 1 : 0);
    values["window/sidebar"] = std::to_string(splitPosition(ui::kMainWindow));
    values["last/book"] = std::string(bookInfo(mainState().book).alias);
    const auto& shown = mainState().shownEntry;
    // An entry from another book is dropped, so last/entry, when written here, belongs to
    // last/book.
    setEntryAt(values, "last/entry", shown && shown->book == mainState().book ? shown : std::nullopt);
    keepHistory();
    saveReaderSettings();
}

}  // namespace soravel
