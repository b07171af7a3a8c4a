/*
 * Defines the resizable full-text search window: a query box that widens, a row of book check
 * boxes, a result list with five columns that grows both ways, and a count and index-state line
 * that stay at the bottom. No tab order is set.
 */
#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

FormDef findForm() {
    using enum ControlKind;
    FormDef form = window(ui::kFindWindow, "全文检索", 80, 60, 680, 460);
    form.resizable = true;

    ControlDef query = control(ui::kFindQueryBox, EditBox, "", 72, 12, 592, 24);
    query.fontPixels = 14;
    query.stretch = {0, 0, 1, 0};
    ControlDef list = control(ui::kFindResultList, ResultList, "", 16, 72, 648, 348);
    list.columns = {"书", "分类", "名称", "命中", "上下文"};
    list.stretch = {0, 0, 1, 1};
    ControlDef count = control(ui::kFindCount, Label, "", 16, 428, 120, 20, "共 0 条");
    count.stretch = {0, 1, 0, 0};
    ControlDef state = control(ui::kFindIndexState, Label, "", 144, 428, 520, 20);
    state.stretch = {0, 1, 1, 0};

    form.controls = {control(ui::kFindQueryLabel, Label, "", 16, 16, 56, 16, "检索词："), query};
    // One width per book box, so kFindBookBoxes can hold at most five entries.
    const int widths[] = {120, 108, 108, 108, 84};
    int left = 16;
    for (size_t i = 0; i < ui::kFindBookBoxes.size(); ++i) {
        // Each check box uses its own name as its caption, which nameForReaders then reads out.
        form.controls.push_back(
            control(ui::kFindBookBoxes[i], CheckBox, "", left, 44, widths[i], 20, ui::kFindBookBoxes[i]));
        // An 8-pixel gap between boxes: the first box starts at 16 and the second at 16 + 120 + 8
        // = 144.
        left += widths[i] + 8;
    }
    form.controls.push_back(list);
    form.controls.push_back(count);
    form.controls.push_back(state);
    return form;
}

}  // namespace soravel
