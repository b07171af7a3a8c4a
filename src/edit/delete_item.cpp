#include "app/app_state.h"
#include "browse/browse.h"
#include "edit/edit.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

// Deletes the selected entry, or the selected category item's run with all
// its entries. Other runs of the same category text are items of their own
// and stay.
bool deleteSelectedItem() {
    const int s = app.selectedItemIndex;
    const int record = itemData("main", "树型框1", s);
    const bool category = isCategoryItem(s);
    const char* question =
        category ? "这是食疗分类，如果删除，其子食疗名称将全部删除，删除吗？" : "确实要将该食疗名称删除吗？";
    if (messageBox(question, kMessageYesNo, "注意！") == kAnswerNo) return false;
    const bool deleted = asOneAction([&] {
        goToRecord(record);
        if (category) {
            forRestOfRun(itemText("main", "树型框1", s), [] {
                deleteRecords();
                return true;
            });
        } else {
            deleteRecords();
        }
        purgeDeleted();
        return true;
    });
    if (!deleted) reportFailedChange();
    buildCategoryTree();
    // Nothing is left at the remembered place, so nothing will be selected:
    // the panel must not go on showing what was just deleted.
    if (app.selectedItemIndex >= itemCount("main", "树型框1")) clearTherapyPanel();
    return true;
}

}  // namespace soravel
