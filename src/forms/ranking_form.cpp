/*
 * Lays out the 营养排行 window: the nutrient, category and portion lists down the left, and the
 * ranking table with its count underneath on the right. When the window is made larger, the
 * nutrient list lengthens, the category and portion lists keep to the bottom, and the table widens
 * and lengthens.
 */
#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

FormDef rankingForm() {
    using enum ControlKind;
    FormDef form = window(ui::kRankingWindow, "营养排行", 90, 70, 660, 470);
    form.resizable = true;
    ControlDef table = control(ui::kRankingTable, ResultList, "", 156, 28, 492, 404);
    table.columns = {"名次", "食物", "分类", "含量", "份量"};
    table.stretch = {0, 0, 1, 1};
    // The count label under the table keeps to the bottom and widens with the table.
    form.controls = {
        control(ui::kRankNutrientLabel, Label, "", 12, 8, 132, 16, "营养素："),
        stretched(control(ui::kRankNutrientList, List, "", 12, 28, 132, 200), {0, 0, 0, 1}),
        stretched(control(ui::kRankCategoryLabel, Label, "", 12, 236, 132, 16, "食品分类："), {0, 1, 0, 0}),
        stretched(control(ui::kRankCategoryList, List, "", 12, 256, 132, 120), {0, 1, 0, 0}),
        stretched(control(ui::kRankPortionLabel, Label, "", 12, 384, 132, 16, "份量："), {0, 1, 0, 0}),
        stretched(control(ui::kRankPortionList, List, "", 12, 404, 132, 48), {0, 1, 0, 0}),
        control(ui::kRankingLabel, Label, "", 156, 8, 492, 16, "含量最多的食物（双击或按回车打开）："),
        table,
        stretched(control(ui::kRankCount, Label, "", 156, 440, 492, 20), {0, 1, 1, 0}),
    };
    // Tabbing passes through the three choice lists and then the table; the labels are skipped.
    form.tabOrder = {ui::kRankNutrientList, ui::kRankCategoryList, ui::kRankPortionList, ui::kRankingTable};
    return form;
}

}  // namespace soravel
