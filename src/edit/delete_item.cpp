#include "browse/browse.h"
#include "data/main_state.h"
#include "edit/edit.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

// Deletes the selected entry, or the selected category item's run with all
// its entries. Other runs of the same category text are items of their own
// and stay.
bool deleteSelectedItem() {
    const int s = mainState().selectedItem;
    const int record = itemData(ui::kMainWindow, ui::kCategoryTree, s);
    const bool category = isCategoryItem(s);
    const char* question =
        category ? "这是食疗分类，如果删除，其子食疗名称将全部删除，删除吗？" : "确实要将该食疗名称删除吗？";
    if (messageBox(question, MessageKind::Question, "注意！") == Answer::No) return false;
    const bool deleted = asOneAction(ui::EditAction::Delete, [&] {
        goToRecord(record);
        if (category) {
            forRestOfRun(itemText(ui::kMainWindow, ui::kCategoryTree, s), [] {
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
    if (mainState().selectedItem >= itemCount(ui::kMainWindow, ui::kCategoryTree)) clearPanel(ui::kTherapyPanel);
    return true;
}

}  // namespace soravel
