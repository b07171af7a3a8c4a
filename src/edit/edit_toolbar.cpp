#include "app/app_state.h"
#include "browse/browse.h"
#include "edit/edit.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

const char* const kTherapyBoxes[] = {"编辑框7", "编辑框8", "编辑框9", "编辑框10", "编辑框11", "编辑框12"};
const char* const kTextBoxes[] = {"编辑框9", "编辑框10", "编辑框11", "编辑框12"};

}  // namespace

bool selectedItemInView() {
    return app.selectedItemIndex >= 0 && selectedItem("main", "树型框1") == app.selectedItemIndex;
}

void editToolbarClicked(int button) {
    setDisabled("main", "编辑框7", false);
    setDisabled("main", "编辑框8", false);
    app.editMode = button;
    const int s = app.selectedItemIndex;
    // The toolbar's states may still belong to another tree too: a move, level
    // move or deletion then only selects the item.
    const bool seen = selectedItemInView();
    switch (button) {
        case 0:
            for (const char* box : kTherapyBoxes) setText("main", box, "");
            break;
        case 1:
            if (isCategoryItem(s) && hasChildren("main", "树型框1", s) == 1) setDisabled("main", "编辑框7", true);
            break;
        case 2:
        case 3:
            setDisabled("main", "编辑框8", true);
            setText("main", "编辑框7", "");
            for (const char* box : kTextBoxes) setText("main", box, "");
            break;
        case 4:
        case 5:
            if (seen) moveEntry(button == 4 ? -1 : 1);
            break;
        case 6:
            if (seen && !levelUp()) return;
            break;
        case 7:
            if (seen && !levelDown()) return;
            break;
        case 8:
            if (seen && !deleteSelectedItem()) return;
            break;
        case 9:
            setVisible("main", "工具条2", false);
            break;
        default:
            break;
    }
    setFocus("main", "树型框1");
    selectItem("main", "树型框1", app.selectedItemIndex);
}

void cancelEntry() {
    for (const char* box : kTherapyBoxes) setText("main", box, "");
    for (const char* box : {"编辑框1", "编辑框2", "编辑框5", "编辑框6"}) setText("main", box, "");
    buildCategoryTree();
}

}  // namespace soravel
