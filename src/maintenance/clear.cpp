#include "browse/browse.h"
#include "data/catalogue.h"
#include "maintenance/maintenance.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

// Empties the personal database by name, whichever database is shown, and
// leaves it current.
bool emptyPersonalDatabase() {
    const BookInfo& personal = bookInfo(Book::Personal);
    closeDatabase();
    if (!openDatabase(personal.alias, personal.access())) return false;
    Transaction transaction;
    emptyDatabase();
    return transaction.commit();
}

}  // namespace

void clearPersonalDatabase() {
    if (messageBox("准备清空我的家庭食疗数据！", MessageKind::Question, "注意！") == Answer::No) return;
    if (emptyPersonalDatabase()) {
        messageBox("我的家庭食疗数据库记录已清空！", MessageKind::Plain);
    } else {
        messageBox("我的家庭食疗数据库清空失败！", MessageKind::Error, "错误");
    }
    buildCategoryTree();
}

}  // namespace soravel
