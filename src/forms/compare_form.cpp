/*
 * Defines the resizable comparison window: a row of food boxes, a state line, and a table and a
 * chart side by side. The table widens by half of the extra width; the chart moves by half and
 * widens by half, so the two split it evenly.
 */
#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

FormDef compareForm() {
    using enum ControlKind;
    FormDef form = window(ui::kCompareWindow, "营养比较", 90, 60, 720, 520);
    form.resizable = true;
    form.controls = {control(ui::kCompareLabel, Label, "", 12, 8, 696, 16, "食物（输入名称或拼音，从列表中选择）：")};
    // Boxes are 168 wide and 176 apart, so box 2 starts at 12 + 2 × 176 = 364, which is also where
    // the chart starts.
    for (size_t i = 0; i < ui::kCompareFoodBoxes.size(); ++i) {
        form.controls.push_back(
            control(ui::kCompareFoodBoxes[i], EditBox, "", 12 + static_cast<int>(i) * 176, 28, 168, 24));
    }
    ControlDef table = control(ui::kCompareTable, ResultList, "", 12, 84, 344, 424);
    // One nutrient column plus one per food. The tab order below names boxes 0 to 3, so
    // kCompareFoodBoxes must hold at least four.
    table.columns = {"营养素", "食物一", "食物二", "食物三", "食物四"};
    table.stretch = {0, 0, 0.5, 1};
    form.controls.push_back(stretched(control(ui::kCompareState, Label, "", 12, 60, 696, 16), {0, 0, 1, 0}));
    form.controls.push_back(table);
    form.controls.push_back(
        stretched(control(ui::kCompareChart, Chart, "", 364, 84, 344, 424, "营养比较图"), {0.5, 0, 0.5, 1}));
    form.tabOrder = {ui::kCompareFoodBoxes[0], ui::kCompareFoodBoxes[1], ui::kCompareFoodBoxes[2],
                     ui::kCompareFoodBoxes[3], ui::kCompareTable,        ui::kCompareChart};
    return form;
}

}  // namespace soravel
