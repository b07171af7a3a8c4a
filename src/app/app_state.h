// The values several handlers share; they live as long as the main window and
// are not saved between runs.
#pragma once

#include <optional>

namespace soravel {

struct AppState {
    std::optional<int> editMode;   // the edit-toolbar button pressed last; empty until the first
    int selectedItemIndex = 0;     // the tree item selected last; -1 when none
    int selectedRecordNumber = 0;  // the record of the entry selected last
};

extern AppState app;

}  // namespace soravel
