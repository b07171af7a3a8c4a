#include <memory>

#include "app/program.h"
#include "browse/browse.h"
#include "browse/sidebar.h"
#include "data/catalogue.h"
#include "data/main_state.h"
#include "data/notebook_history.h"
#include "edit/edit.h"
#include "find/find.h"
#include "forms/forms.h"
#include "forms/names.h"
#include "index/search_index.h"
#include "maintenance/maintenance.h"
#include "reading/reading.h"
#include "store/files.h"
#include "store/record_store.h"
#include "toolkit/data_folder_lock.h"
#include "toolkit/toolkit.h"
#include "version.h"

namespace soravel {

namespace {

// The search index's worker lives from the start of the program to its end,
// inside the toolkit's life.
std::unique_ptr<SearchIndexWorker> indexWorker;

}  // namespace

void startProgram() {
    mainState() = MainState{};
    setMainStoreContext(ui::kMainWindow);
    indexWorker.reset();
    indexWorker = std::make_unique<SearchIndexWorker>(postToGuiThread);
    atProgramEnd([] { indexWorker.reset(); });
    // Every window's handlers work on that window's own database.
    setHandlerScope([](const std::string& window, const std::function<void()>& handler) {
        ScopedStoreContext store(window);
        handler();
    });
    setShownEntryListener(shownEntryChanged);
    recoverInterruptedRestore();
    // The search index follows every committed write and tells the windows
    // when it has caught up.
    indexEveryBook();
    setCommitListener(indexedBookChanged);
    setSearchIndexListener(searchIndexUpdated);
    addNotebookListener(updateUndoMenu);
    addNotebookListener(relistOpenFavourites);
    registerForms();
    bindMainWindow();
    loadWindow(ui::kMainWindow, "");
    // A later start on this data folder shows this program's main window.
    listenForLaterStarts(currentDirectory(), [] { loadWindow(ui::kMainWindow, ""); });
}

void mainWindowCreated() {
    const ui::Name main = ui::kMainWindow;
    restoreWindow();
    setVisible(main, "", true);
    setVisible(main, ui::kSearchBar, true);
    setVisible(main, ui::kTherapyPanel.group, true);
    setVisible(main, ui::kEditToolbar, true);
    // Only a missing personal database is created; one that exists is the
    // user's, readable or not, and is never replaced, nor is a link to one on
    // a drive that is not there.
    const BookInfo& personal = bookInfo(Book::Personal);
    if (!pathTaken(personal.recordFile())) createDatabase(personal.alias, layoutFields(personal.layout));
    setText(main, "", std::string("Soravel V") + kProgramVersion);
    showBook(rememberedBook());
    restoreReading();
    updateUndoMenu();
    // Typing starts in the query box.
    setFocus(main, ui::kQueryBox);
}

}  // namespace soravel
