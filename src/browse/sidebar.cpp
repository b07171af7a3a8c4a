#include "browse/sidebar.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "browse/reading_page.h"
#include "data/main_state.h"
#include "forms/names.h"
#include "store/files.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

struct SidebarLook {
    std::vector<Name> shown;
    std::vector<Name> hidden;
    std::optional<std::string> openFailure;  // shown when the database does not open
};

const char* kOpenFailure = "此数据库打开错误！请重新启动软件!若有什么问题请致信于作者！";

// A personal database that exists but does not open is kept as it is; the
// user learns of it instead of seeing an empty notebook. A file that is a link
// to nothing, on a drive not mounted say, is named with the file it wants.
void tellPersonalBookFailure(const BookInfo& info) {
    for (const std::string& file : {info.recordFile(), info.textFile()}) {
        if (const auto target = missingLinkTarget(file)) {
            messageBox("我的家庭食疗数据库文件 " + file + " 是一个链接，它指向的文件不存在：\n" + *target +
                           "\n可能那个磁盘没有连接。文件已保留，请检查数据文件！",
                       MessageKind::Error, "错误");
            return;
        }
    }
    if (fileExists(info.recordFile())) {
        messageBox("我的家庭食疗数据库打开错误，文件已保留，请检查数据文件！", MessageKind::Error, "错误");
    }
}

SidebarLook lookOf(Book book) {
    const Name therapy = kTherapyPanel.group, food = kFoodPanel.group;
    switch (book) {
        case Book::General:
            return {{therapy, kStepBox, kPreviousEntryButton, kNextEntryButton},
                    {kEditToolbar, kTherapySaveButton, kTherapyCancelButton},
                    kOpenFailure};
        case Book::Foods:
            return {
                {food, kStepBox, kPreviousEntryButton, kNextEntryButton},
                {kTherapySaveButton, kTherapyCancelButton, therapy, kEditToolbar, kFoodSaveButton, kFoodCancelButton},
                kOpenFailure};
        case Book::Dishes:
            return {{therapy, kStepBox, kPreviousEntryButton, kNextEntryButton},
                    {kEditToolbar, kTherapySaveButton, kTherapyCancelButton},
                    "数据库打开错误，请重新启动软件，若有什么问题请致信于作者！！"};
        case Book::Personal:
        case Book::Clashes:
        case Book::Facts:
            break;
    }
    return {{therapy, kEditToolbar, kTherapySaveButton, kTherapyCancelButton},
            {kStepBox, kPreviousEntryButton, kNextEntryButton},
            std::nullopt};
}

// The book buttons up to the shown one stand at the top, one under the other,
// with the tree under the last of them; the rest stand at the bottom. The tree
// takes the height the buttons leave.
void foldSidebar(Book shown) {
    constexpr int kButtonHeight = 15;
    const int width = controlWidth(kMainWindow, kSidebar);
    const int sidebarHeight = controlHeight(kMainWindow, kSidebar);
    const auto sidebar = books();
    const int count = static_cast<int>(
        std::count_if(sidebar.begin(), sidebar.end(), [](const BookInfo& b) { return *b.sidebarButton; }));
    const int at = static_cast<int>(shown);
    for (int i = 0; i < count; ++i) {
        const int top = i <= at ? i * kButtonHeight : sidebarHeight - (count - i) * kButtonHeight;
        moveControl(kMainWindow, sidebar[static_cast<size_t>(i)].sidebarButton, 0, top, width, kButtonHeight);
    }
    moveControl(kMainWindow, kCategoryTree, 0, (at + 1) * kButtonHeight, width, sidebarHeight - count * kButtonHeight);
}

}  // namespace

void fitSidebar() {
    foldSidebar(mainState().book);
}

bool showBook(Book book) {
    // The shown book's own button asks too: it shows the book afresh.
    if (!mayDropPendingEdit()) return false;
    ShownEntryChange change;
    const BookInfo& info = bookInfo(book);
    const SidebarLook look = lookOf(book);
    mainState().book = book;
    clearItems(kMainWindow, kCategoryTree);
    foldSidebar(book);
    // The panel shows nothing of the book left, and what the new book shows
    // may be typed into only where the reader's own book is.
    for (const Panel* panel : {&kTherapyPanel, &kFoodPanel}) {
        clearPanel(*panel);
        for (Name box : panel->boxes) setReadOnly(kMainWindow, box, info.readOnly);
    }
    for (Name control : look.shown) setVisible(kMainWindow, control, true);
    for (Name control : look.hidden) setVisible(kMainWindow, control, false);
    // The page stays in the panel's place, and only 查询 offers the edit toolbar back.
    setVisible(kMainWindow, kShowEditToolbarButton, false);
    placeReadingPage();
    if (info.layout == Layout::Therapy) setText(kMainWindow, kTherapyPanel.group, std::string(info.displayName) + "：");
    closeDatabase();
    openDatabase(info.alias, info.access());
    if (look.openFailure) {
        if (isDatabaseOpen(info.alias)) {
            buildCategoryTree();
        } else {
            messageBox(*look.openFailure, MessageKind::Plain);
        }
        return true;
    }
    if (!isDatabaseOpen(info.alias)) tellPersonalBookFailure(info);
    buildCategoryTree();
    return true;
}

}  // namespace soravel
