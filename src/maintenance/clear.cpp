#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "data/auto_backup.h"
#include "data/catalogue.h"
#include "data/notebook_history.h"
#include "forms/names.h"
#include "maintenance/maintenance.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

// Empties the personal database by name, whichever database is shown, and
// leaves it current. The emptying can be undone.
bool emptyPersonalDatabase() {
    const BookInfo& personal = bookInfo(Book::Personal);
    closeDatabase();
    if (!openDatabase(personal.alias, personal.access())) return false;
    const std::string caption = buttonCaption(ui::kMainWindow, ui::kMainToolbar, static_cast<int>(ui::MainTool::Clear));
    return recordNotebookAction(caption, shownNotebookItem(), [] {
        emptyDatabase();
        return true;  // a failed deletion fails the transaction
    });
}

}  // namespace

void clearPersonalDatabase() {
    if (!mayDropPendingEdit()) return;
    if (messageBox("准备清空我的家庭食疗数据！", MessageKind::Question, "注意！") == Answer::No) return;
    if (!makeAutoBackup()) {
        messageBox("自动备份失败！数据库文件未被改动。", MessageKind::Error, "错误");
        return;
    }
    if (emptyPersonalDatabase()) {
        messageBox("我的家庭食疗数据库记录已清空！", MessageKind::Plain);
    } else {
        messageBox("我的家庭食疗数据库清空失败！", MessageKind::Error, "错误");
    }
    buildCategoryTree();
    panelFollowsTree();
}

}  // namespace soravel
