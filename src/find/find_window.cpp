/*
 * Drives the 全文检索 window. runFind reads the ticked book boxes and the query box, parses the query
 * into terms and keeps both terms and results in one shared state, from which showResults makes
 * the list's rows, the count and the index notice. Opening a result shows its entry in the main
 * window and marks the stored terms' hits in its panel, so terms and results always come from the
 * same run. findRelatedContent fills the query from the main window's entry and runs it, and
 * searchIndexUpdated runs it again while the window is open.
 */
#include <string>

#include "browse/browse.h"
#include "browse/sidebar.h"
#include "data/main_state.h"
#include "data/text_rules.h"
#include "find/find.h"
#include "forms/names.h"
#include "index/search_index.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

// The terms are kept beside the results so that opening a result later marks what that search
// matched, not what the box holds by then.
struct FindState {
    std::vector<FindTerm> terms;
    std::vector<FindResult> results;
};

// One state for the window, made on first use and kept while the program runs.
FindState& state() {
    static FindState s;
    return s;
}

std::string bookName(Book book) {
    // The clash book is named by the label of its find box, indexed by its Book value; every other
    // book uses its display name.
    return book == Book::Clashes ? kFindBookBoxes[static_cast<size_t>(Book::Clashes)] : bookInfo(book).displayName;
}

void showResults() {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(state().results.size());
    for (const FindResult& r : state().results) {
        rows.push_back({bookName(r.book), r.category, r.name, fieldLabel(r.book, r.field), r.snippet});
    }
    setRows(kFindWindow, kFindResultList, std::move(rows));
    setText(kFindWindow, kFindCount, "共 " + std::to_string(state().results.size()) + " 条");
    setText(kFindWindow, kFindIndexState, searchIndexBuilding() ? "正在建立检索索引，暂时逐条查找，结果相同。" : "");
}

// Marks the terms' hits in the shown panel's boxes, until the next selection.
void highlightHits(const std::vector<FindTerm>& terms) {
    const Panel& panel = shownPanel();
    // Fields 1 to 6 of the shown panel; fields 1 and 2 count as short, so termHits also matches
    // them by pinyin.
    for (int field = 1; field <= 6; ++field) {
        const Name box = panel.box(field);
        highlightText(kMainWindow, box, termHits(terms, text(kMainWindow, box), field <= 2));
    }
}

}  // namespace

void findWindowCreated() {
    for (Name box : kFindBookBoxes) setChecked(kFindWindow, box, true);
    state().results.clear();
    showResults();
    setFocus(kFindWindow, kFindQueryBox);
    searchIndexReady();  // starts building the index when it needs it
}

void runFind() {
    BookChoice books{};
    // Box i sets books[i], and BookChoice is indexed by Book, so the boxes must be in Book's
    // order.
    for (size_t i = 0; i < kFindBookBoxes.size(); ++i) books[i] = isChecked(kFindWindow, kFindBookBoxes[i]);
    state().terms = parseQuery(text(kFindWindow, kFindQueryBox));
    state().results = findEverywhere(state().terms, books);
    showResults();
}

void openFindResult(int row) {
    // A negative row or one past the end is ignored.
    if (row < 0 || row >= static_cast<int>(state().results.size())) return;
    const FindResult result = state().results[static_cast<size_t>(row)];
    // The reader may keep a pending edit of the notebook instead.
    if (!showEntryInMainWindow(result.book, result.record) || result.book == Book::Clashes) return;
    ScopedStoreContext mainWindow(kMainWindow);
    highlightHits(state().terms);
    // The reader goes on from the entry's item, in the tree.
    setFocus(kMainWindow, kCategoryTree);
    loadWindow(kMainWindow, "");  // to the front
}

void enterFindResults() {
    if (state().results.empty()) return;
    setFocus(kFindWindow, kFindResultList);
    chooseResultRow(kFindWindow, kFindResultList, 0);
}

void escapeInFindWindow() {
    if (focusedControl(kFindWindow) == kFindResultList) {
        setFocus(kFindWindow, kFindQueryBox);
    } else {
        closeWindow(kFindWindow);
    }
}

void findRelatedContent() {
    std::string name;
    {
        ScopedStoreContext mainWindow(kMainWindow);
        // Only a selected entry gives a name, from its panel's box 2; a category item or no
        // selection leaves the query empty, and the search still runs.
        if (mainState().selectedItem >= 0 && !isCategoryItem(mainState().selectedItem)) {
            name = trimSpaces(text(kMainWindow, shownPanel().box(2)));
        }
    }
    loadWindow(kFindWindow, kMainWindow);
    setText(kFindWindow, kFindQueryBox, name);
    setFocus(kFindWindow, kFindQueryBox);
    runFind();
}

void searchIndexUpdated() {
    // Runs with the box's current query and ticks, so the list is made again from the new index.
    if (isWindowOpen(kFindWindow)) runFind();
}

const std::vector<FindResult>& findResults() {
    return state().results;
}

}  // namespace soravel
