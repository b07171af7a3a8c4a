// Browsing the current database: the category tree, the entry panels,
// stepping through records and search.
#pragma once

#include <functional>
#include <string>

#include "data/main_state.h"
#include "forms/names.h"
#include "text/text_match.h"

namespace soravel {

// Shows an entry in the main window, as every route that opens one does:
// switches the book as its sidebar button would, asks about a pending edit,
// and selects the entry's item. False when the reader keeps the edit or the
// entry is gone (then the book is shown with nothing selected). An entry of
// the clash book opens in the clash window.
bool showEntryInMainWindow(Book book, int record);
bool showEntryInMainWindow(const NamedEntry& entry);
// How the clash window opens on a record; set by the wiring.
void setClashOpener(std::function<void(int record)> opener);

// Runs `listener` when the entry the main window shows has changed, once per
// browsing action however many steps it took.
void setShownEntryListener(std::function<void()> listener);
// Tells the listeners if the shown entry changed, unless a change is held.
void shownEntryMayHaveChanged();
// Holds the listeners back while it lives: a browsing action of several
// steps is announced once, at its end.
class ShownEntryChange {
public:
    ShownEntryChange();
    ~ShownEntryChange();
    ShownEntryChange(const ShownEntryChange&) = delete;
    ShownEntryChange& operator=(const ShownEntryChange&) = delete;
};

void buildCategoryTree();
// 刷新: rebuilds the tree and shows the item last selected in this book's
// tree selected again, without the selection event, so the toolbar's
// operations act on it.
void refreshCategoryTree();
// The tree item of a record: a named record's entry item, or the category item
// of the run a nameless record lies in; -1 for none.
int itemOfRecord(int record, bool named);
void treeSelectionChanged();
// After the tree was built again: the panel shows the selected item's entry,
// or nothing when no item is selected, so that it never shows an entry that
// has gone.
void panelFollowsTree();
// The item selected in the notebook's tree; -1 when the main window shows
// another book. What undo and redo of the notebook select again.
int shownNotebookItem();
// The current record becomes the tree's selection, as if the reader had
// chosen its item (a nameless record's category item), and the panel shows
// the record itself: what 查询 and the steps through the records show.
void showRecordSelected(const ui::Panel& panel);
// 下一条 and 上一条: the next or previous record, in record order.
void showNextRecord();
void showPreviousRecord();

// Write the current record's fields into, or empty, an entry panel; the main
// state notes the named entry shown.
void fillPanel(const ui::Panel& panel);
void clearPanel(const ui::Panel& panel);
// The panel of the book the main window shows.
const ui::Panel& shownPanel();

void searchEntry();
// The test both searches run on a record: the current record's field, trimmed,
// matches the typed text, already trimmed, by the pinyin readings chosen.
bool fieldMatches(int field, const std::string& text, Readings which = Readings::Every);
// Goes to the first record whose field matches, by customary readings over
// every record before any other reading; after the last when none does.
bool findFirstMatch(int field, const std::string& text);

// A top-level item of the tree; an index outside the tree counts as one too.
bool isCategoryItem(int item);

}  // namespace soravel
