#include "browse/browse.h"
#include "data/main_state.h"
#include "edit/edit.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

// Swaps the selected entry's record with its neighbour's. The two items keep
// their record numbers and swap their texts instead of a rebuild.
void moveEntry(int direction) {
    const int s = mainState().selectedItem;
    const int record = itemData(ui::kMainWindow, ui::kCategoryTree, s);
    // The neighbour's own record: when runs of one category have joined, a
    // nameless record may lie between two entries.
    const int neighbourRecord = itemData(ui::kMainWindow, ui::kCategoryTree, s + direction);
    std::vector<std::string> moved, neighbour;
    const bool swapped = asOneAction(direction < 0 ? ui::EditAction::MoveUp : ui::EditAction::MoveDown, [&] {
        goToRecord(record);
        moved = readRecordFields();
        goToRecord(neighbourRecord);
        neighbour = readRecordFields();
        if (!writeRecord(moved)) return false;
        goToRecord(record);
        return writeRecord(neighbour);
    });
    if (!swapped) {
        reportFailedChange();
        buildCategoryTree();
        return;
    }
    setItemText(ui::kMainWindow, ui::kCategoryTree, s, neighbour[1]);
    setItemText(ui::kMainWindow, ui::kCategoryTree, s + direction, moved[1]);
    mainState().selectedItem = s + direction;
}

}  // namespace soravel
