// Record steps that several edit operations share.
#include "browse/browse.h"
#include "data/notebook_history.h"
#include "edit/edit.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

// Index 0 holds field 1, the category, and index 1 holds field 2, the entry's name.
std::vector<std::string> readRecordFields() {
    std::vector<std::string> fields;
    for (int field = 1; field <= 6; ++field) fields.push_back(readField(field));
    return fields;
}

// The undo entry takes the caption of the toolbar button whose index equals the action's value.
bool asOneAction(ui::EditAction action, const std::function<bool()>& writes) {
    return recordNotebookAction(buttonCaption(ui::kMainWindow, ui::kEditToolbar, static_cast<int>(action)),
                                shownNotebookItem(), writes);
}

bool forRestOfRun(const std::string& category, const std::function<bool()>& action) {
    // Starts at the current record; on success the cursor rests on the first record past the run,
    // or after the last record.
    for (; !isAfterLast() && readField(1) == category; skipRecords(1)) {
        if (!action()) return false;
    }
    return true;
}

void reportFailedChange() {
    messageBox("修改记录失败！", MessageKind::Error, "记录错误");
}

}  // namespace soravel
