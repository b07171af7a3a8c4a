#include "browse/browse.h"
#include "maintenance/maintenance.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

// Empties the personal database by name, whichever database is shown, and
// leaves it current.
bool emptyPersonalDatabase() {
    closeDatabase();
    if (!openDatabase("wdsj")) return false;
    Transaction transaction;
    emptyDatabase();
    return transaction.commit();
}

}  // namespace

void clearPersonalDatabase() {
    if (messageBox("准备清空我的家庭食疗数据！", kMessageYesNo, "注意！") == kAnswerNo) return;
    if (emptyPersonalDatabase()) {
        messageBox("我的家庭食疗数据库记录已清空！", kMessageOk);
    } else {
        messageBox("我的家庭食疗数据库清空失败！", kMessageError, "错误");
    }
    buildCategoryTree();
}

}  // namespace soravel
