// The main window's wiring: which handler each menu item, toolbar button and
// control runs, and the controls of the windows it owns.
#include "app/program.h"
#include "browse/browse.h"
#include "browse/nutrient_chart.h"
#include "browse/pending_edit.h"
#include "browse/reading_page.h"
#include "browse/sidebar.h"
#include "data/catalogue.h"
#include "data/main_state.h"
#include "edit/edit.h"
#include "find/find.h"
#include "find/nutrient_comparison.h"
#include "find/nutrient_ranking.h"
#include "forms/names.h"
#include "info/info.h"
#include "lookup/incompatibility.h"
#include "maintenance/maintenance.h"
#include "reading/reading.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

// The main window shows `book`, from another window's handler.
void showInMainWindow(Book book) {
    // Handlers run inside their own window's store context, as set at start. This switches to the
    // main window's context for showBook and goes back when the scope ends.
    ScopedStoreContext mainWindow(kMainWindow);
    showBook(book);
}

void bindIncompatibilityWindow() {
    const Name window = kIncompatibilityWindow;
    bindEvent(window, "", Event::Created, [](int) { incompatibilityWindowCreated(); });
    // Closing it shows another book in the main window.
    bindEvent(window, "", Event::Closing, [](int) {
        // A false answer from mayDropPendingEdit cancels the close, so a pending edit here is not
        // lost.
        if (!mayDropPendingEdit()) keepWindowOpen();
    });
    bindEvent(window, "", Event::Destroyed, [](int) {
        incompatibilityWindowDestroyed();
        // However it closes, the main window gets the general book back.
        showInMainWindow(Book::General);
        // The tree is rebuilt in the main window's context after the book switch, whose own scope
        // has already ended by then.
        ScopedStoreContext mainWindow(kMainWindow);
        buildCategoryTree();
    });
    bindEvent(window, kClashSearchButton, Event::Click, [](int) { searchIncompatibility(); });
    bindEvent(window, kClashContinueButton, Event::Click, [](int) { continueIncompatibilitySearch(); });
    bindEvent(window, kClashFirstButton, Event::Click, [](int) { firstIncompatibility(); });
    bindEvent(window, kClashPreviousButton, Event::Click, [](int) { previousIncompatibility(); });
    bindEvent(window, kClashNextButton, Event::Click, [](int) { nextIncompatibility(); });
    // showListedPair takes the event's integer directly.
    bindEvent(window, kClashList, Event::SelectionChanged, showListedPair);
    // Its own close button leads on to the foods.
    bindEvent(window, kClashCloseButton, Event::Click, [](int) {
        closeIncompatibilityWindow();
        // Checked after the close request, because the Closing handler may have kept the window
        // open; then the main window keeps what it shows.
        if (!isWindowOpen(kIncompatibilityWindow)) showInMainWindow(Book::Foods);
    });
}

void bindFindWindow() {
    const Name window = kFindWindow;
    bindEvent(window, "", Event::Created, [](int) { findWindowCreated(); });
    // The results follow every keystroke, and Enter runs the same search again.
    bindEvent(window, kFindQueryBox, Event::TextEdited, [](int) { runFind(); });
    bindEvent(window, kFindQueryBox, Event::Activated, [](int) { runFind(); });
    bindEvent(window, kFindQueryBox, Event::DownPressed, [](int) { enterFindResults(); });
    // Ticking or unticking any book box reruns the search over the new set of books.
    for (Name box : kFindBookBoxes) bindEvent(window, box, Event::Click, [](int) { runFind(); });
    bindEvent(window, kFindResultList, Event::Activated, openFindResult);
    // This is how an entry of the clash book is opened from elsewhere. The clash window is loaded
    // as owned by the main window, and the record is shown inside the clash window's own store
    // context, because the caller runs in another window's context.
    setClashOpener([](int record) {
        loadWindow(kIncompatibilityWindow, kMainWindow);
        ScopedStoreContext clashes(kIncompatibilityWindow);
        showIncompatibilityRecord(record);
    });
}

void bindInformationWindow() {
    bindEvent(kInformationWindow, "", Event::Created, [](int) { showSystemInformation(); });
    bindEvent(kInformationWindow, kInformationCloseButton, Event::Click, [](int) { closeWindow(kInformationWindow); });
}

void bindPrintWindow() {
    bindEvent(kPrintWindow, "", Event::Created, [](int) { composePrintText(); });
    // What the box shows, with the user's changes, is what goes out.
    bindEvent(kPrintWindow, kSaveTextButton, Event::Click, [](int) { savePreviewText(); });
    // The text box's current contents are printed, including any edits the reader made in the
    // preview.
    bindEvent(kPrintWindow, kPrintButton, Event::Click, [](int) { printOutput(text(kPrintWindow, kPrintTextBox)); });
}

void openHelp() {
    loadWindow(kHelpWindow, kMainWindow);
}

// Opened again, the preview shows the entry the main window shows now.
void openPrintPreview() {
    // In the reading layout the reading page is printed itself, and no preview window opens.
    if (readingLayout()) {
        printReadingPage();
        return;
    }
    // The Created handler composes the text only when the window is first made. A window that is
    // already open is composed again here, so it shows the current entry.
    if (isWindowOpen(kPrintWindow)) composePrintText();
    loadWindow(kPrintWindow, kMainWindow);
}

void openFavourites() {
    // A favourites window that is already open is relisted before it comes forward; a new one
    // lists itself on its Created event.
    relistOpenFavourites();
    loadWindow(kFavouritesWindow, kMainWindow);
}

void bindFavouritesWindow() {
    const Name window = kFavouritesWindow;
    bindEvent(window, "", Event::Created, [](int) { listFavourites(); });
    bindEvent(window, kFavouriteList, Event::Activated, [](int) { openChosenFavourite(); });
    bindEvent(window, kOpenFavouriteButton, Event::Click, [](int) { openChosenFavourite(); });
    bindEvent(window, kRemoveFavouriteButton, Event::Click, [](int) { removeChosenFavourite(); });
    bindEvent(window, kFavouritesCloseButton, Event::Click, [](int) { closeWindow(kFavouritesWindow); });
}

void bindRankingWindow() {
    bindMenu(kMainWindow, kFindMenu, kRankingItem, openRanking);
    for (Name list : {kRankNutrientList, kRankCategoryList, kRankPortionList})
        bindEvent(kRankingWindow, list, Event::SelectionChanged, [](int) { showRanking(); });
    // openRankedFood receives the activated row's index.
    bindEvent(kRankingWindow, kRankingTable, Event::Activated, openRankedFood);
}

void bindCompareWindow() {
    bindMenu(kMainWindow, kFindMenu, kCompareItem, [] { openComparison(""); });
    // Other modules open the comparison through this opener, passing a food name; the menu item
    // reaches the same function.
    setComparisonOpener(openComparison);
    for (size_t box = 0; box < kCompareFoodBoxes.size(); ++box) {
        // `box` is captured by value, so each handler knows which food box it serves, and
        // foodChosen also gets the chosen completion's index.
        bindEvent(kCompareWindow, kCompareFoodBoxes[box], Event::TextEdited, [box](int) { suggestFoods(box); });
        bindEvent(kCompareWindow, kCompareFoodBoxes[box], Event::CompletionChosen,
                  [box](int index) { foodChosen(box, index); });
    }
}

void bindChartWindow() {
    bindEvent(kMainWindow, kChartButton, Event::Click, [](int) { openNutrientChart(); });
    bindEvent(kChartWindow, kPortionList, Event::SelectionChanged, [](int) { showChosenPortion(); });
    bindEvent(kChartWindow, kChartCloseButton, Event::Click, [](int) { closeWindow(kChartWindow); });
}

// The keys of reading: zoom wherever the letters zoom, Esc closing every
// window the main window owns, F1 for the help everywhere.
void bindReadingKeys() {
    for (Name window : {kPrintWindow, kHelpWindow}) {
        // Ctrl+= is bound as well as Ctrl++ because + sits on the = key on common layouts.
        for (const char* keys : {"Ctrl++", "Ctrl+="}) bindKey(window, keys, zoomIn);
        bindKey(window, "Ctrl+-", zoomOut);
        bindKey(window, "Ctrl+0", zoomToNormal);
    }
    // The main window's zoom keys come from its View menu items, so here it only gets the gesture;
    // the gesture's step count goes to zoomBy.
    for (Name window : {kMainWindow, kPrintWindow, kHelpWindow}) {
        bindEvent(window, "", Event::ZoomGesture, [](int steps) { zoomBy(steps); });
    }
    for (Name window :
         {kInformationWindow, kPrintWindow, kAboutWindow, kTermsWindow, kHelpWindow, kIncompatibilityWindow,
          kFavouritesWindow, kFindWindow, kChartWindow, kRankingWindow, kCompareWindow}) {
        if (window == kFindWindow) {
            // Esc in the find window is handled by escapeInFindWindow rather than closing the
            // window outright.
            bindKey(window, "Esc", escapeInFindWindow);
        } else {
            // `window` is captured by value, because the loop variable changes before any key is
            // pressed.
            bindKey(window, "Esc", [window] { closeWindow(window); });
        }
        // Inside the help window F1 has no binding, since the help is already open there.
        if (window != kHelpWindow) bindKey(window, "F1", openHelp);
    }
    const Name main = kMainWindow;
    bindKey(main, "Esc", [] {
        // In the main window Esc only cancels a pending entry; it never closes the window.
        if (isEditPending()) cancelEntry();
    });
    bindKey(main, "Ctrl+S", [] {
        if (inEditMode()) saveEntry();
    });
    // The steps through the records, in every book that offers them; the
    // reading page hides their buttons, not the keys.
    bindKey(main, "Ctrl+PgUp", [] {
        // Stepping through records is skipped in the personal book, for the keys as well as the
        // buttons.
        if (mainState().book != Book::Personal) showPreviousRecord();
    });
    bindKey(main, "Ctrl+PgDown", [] {
        if (mainState().book != Book::Personal) showNextRecord();
    });
    bindEvent(main, kQueryBox, Event::Activated, [](int) { queryEntered(); });
    bindEvent(kIncompatibilityWindow, kFoodQueryBox, Event::Activated, [](int) { searchTypedFood(); });
    bindEvent(kIncompatibilityWindow, kFoodQueryBox, Event::TextEdited, [](int) { foodTyped(); });
}

void bindReadingPage() {
    const Name main = kMainWindow;
    bindMenu(main, kViewMenu, kReadingLayoutItem, toggleReadingLayout);
    bindEvent(main, kReadingPage, Event::Activated, followReadingLink);
    bindMenu(main, kPrintMenu, kExportPdfItem, exportPdf);
    bindEvent(main, kShowEditToolbarButton, Event::Click, [](int) { showEditToolbar(); });
}

}  // namespace

// Does nothing while the favourites window is closed. Otherwise it lists in that window's store
// context, because notebook listeners and the menu call it from outside that window's handlers.
void relistOpenFavourites() {
    if (!isWindowOpen(kFavouritesWindow)) return;
    ScopedStoreContext favourites(kFavouritesWindow);
    listFavourites();
}

void mainToolbarClicked(int button) {
    // The toolbar reports a button index, which is read as a MainTool. Any index without a case
    // here falls to default and does nothing.
    switch (static_cast<MainTool>(button)) {
        case MainTool::Information:
            loadWindow(kInformationWindow, kMainWindow);
            break;
        case MainTool::Refresh:
            refreshCategoryTree();
            break;
        case MainTool::Backup:
            backupDatabases();
            break;
        case MainTool::Restore:
            restoreDatabases();
            break;
        case MainTool::Clear:
            clearPersonalDatabase();
            break;
        case MainTool::Consult:
            writeToAuthor();
            break;
        case MainTool::Upgrade:
            startUpgrade();
            break;
        case MainTool::Help:
            openHelp();
            break;
        default:
            break;  // separators and the caption-less button do nothing
    }
}

void bindMainWindow() {
    const Name main = kMainWindow;
    bindEvent(main, "", Event::Created, [](int) { mainWindowCreated(); });
    bindEvent(main, "", Event::Closing, [](int) {
        if (!mayDropPendingEdit()) keepWindowOpen();
    });
    // The reading position is saved as the window goes, after the Closing check has let it close.
    bindEvent(main, "", Event::Destroyed, [](int) { rememberReading(); });
    bindEvent(main, "", Event::Resized, [](int) { fitSidebar(); });
    bindEvent(main, kMainToolbar, Event::ToolbarClick, mainToolbarClicked);
    for (const BookInfo& book : books()) {
        // Only books whose sidebarButton name is non-empty get a click handler. The lambda copies
        // the book's value, so it does not refer to the catalogue entry.
        if (*book.sidebarButton)
            bindEvent(main, book.sidebarButton, Event::Click, [b = book.book](int) { showBook(b); });
    }
    bindEvent(main, kCategoryTree, Event::SelectionChanged, [](int) { treeSelectionChanged(); });
    bindEvent(main, kPreviousEntryButton, Event::Click, [](int) { showPreviousRecord(); });
    bindEvent(main, kNextEntryButton, Event::Click, [](int) { showNextRecord(); });
    bindEvent(main, kSearchButton, Event::Click, [](int) { searchEntry(); });
    bindEvent(main, kEditToolbar, Event::ToolbarClick, editToolbarClicked);
    // The therapy and food panels share saveEntry and cancelEntry; the functions themselves work
    // out which panel is active.
    for (Name save : {kTherapySaveButton, kFoodSaveButton})
        bindEvent(main, save, Event::Click, [](int) { saveEntry(); });
    for (Name cancel : {kTherapyCancelButton, kFoodCancelButton}) {
        bindEvent(main, cancel, Event::Click, [](int) { cancelEntry(); });
    }
    bindMenu(main, kFileMenu, kRefreshItem, refreshCategoryTree);
    bindMenu(main, kFileMenu, kInformationItem, [] { loadWindow(kInformationWindow, kMainWindow); });
    bindMenu(main, kFileMenu, kBackupItem, backupDatabases);
    bindMenu(main, kFileMenu, kRestoreItem, restoreDatabases);
    bindMenu(main, kFileMenu, kRestoreAutoBackupItem, restoreAutoBackup);
    bindMenu(main, kFileMenu, kExportNotebookItem, exportNotebook);
    bindMenu(main, kFileMenu, kImportNotebookItem, importNotebook);
    bindMenu(main, kFileMenu, kClearItem, clearPersonalDatabase);
    // Exit closes the window the normal way, so the Closing handler's pending-edit check still
    // applies.
    bindMenu(main, kFileMenu, kExitItem, [] { closeWindow(kMainWindow); });
    bindMenu(main, kEditMenu, kUndoItem, undoNotebook);
    bindMenu(main, kEditMenu, kRedoItem, redoNotebook);
    bindMenu(main, kEditMenu, kCopyToNotebookItem, copyToNotebook);
    bindMenu(main, kViewMenu, kZoomInItem, zoomIn);
    bindMenu(main, kViewMenu, kZoomOutItem, zoomOut);
    bindMenu(main, kViewMenu, kNormalSizeItem, zoomToNormal);
    bindMenu(main, kViewMenu, kBackItem, goBack);
    bindMenu(main, kViewMenu, kForwardItem, goForward);
    bindMenu(main, kFavouritesMenu, kFavouriteItem, toggleFavourite);
    bindMenu(main, kFavouritesMenu, kMyFavouritesItem, openFavourites);
    // Both consult items open the same message to the author.
    bindMenu(main, kConsultMenu, kIllnessConsultItem, writeToAuthor);
    bindMenu(main, kConsultMenu, kRecipeConsultItem, writeToAuthor);
    bindMenu(main, kUpgradeMenu, kUpgradeItem, startUpgrade);
    bindMenu(main, kClashMenu, kClashItem, [] { loadWindow(kIncompatibilityWindow, kMainWindow); });
    bindMenu(main, kFindMenu, kFindEverythingItem, [] {
        loadWindow(kFindWindow, kMainWindow);
        // Focus is moved to the query box after loading, so the reader can start typing at once.
        setFocus(kFindWindow, kFindQueryBox);
    });
    bindMenu(main, kFindMenu, kFindRelatedItem, findRelatedContent);
    bindEvent(main, kQueryBox, Event::TextEdited, [](int) { suggestNames(); });
    bindEvent(main, kQueryBox, Event::CompletionChosen, suggestionChosen);
    // The current entry's text is written straight to a file, without opening the preview.
    bindMenu(main, kPrintMenu, kPrintTextItem, [] { saveTextOutput(printTextOfCurrentEntry(), printFileName()); });
    bindMenu(main, kPrintMenu, kPrintOutputItem, openPrintPreview);
    bindMenu(main, kHelpMenu, kHelpItem, openHelp);
    bindMenu(main, kHelpMenu, kTermsItem, [] { loadWindow(kTermsWindow, kMainWindow); });
    bindMenu(main, kHelpMenu, kWriteToAuthorItem, writeToAuthor);
    bindMenu(main, kHelpMenu, kAuthorPageItem, visitAuthorPage);
    bindMenu(main, kHelpMenu, kAboutItem, [] { loadWindow(kAboutWindow, kMainWindow); });
    // The owned windows are bound after the main window's own events. bindReadingKeys also adds
    // keys and the query box's Activated event to the main window.
    bindIncompatibilityWindow();
    bindFindWindow();
    bindInformationWindow();
    bindPrintWindow();
    bindFavouritesWindow();
    bindChartWindow();
    bindRankingWindow();
    bindCompareWindow();
    bindReadingKeys();
    bindReadingPage();
    // The terms window's one button; the terms need not be agreed to.
    bindEvent(kTermsWindow, kTermsCloseButton, Event::Click, [](int) { closeWindow(kTermsWindow); });
}

}  // namespace soravel
