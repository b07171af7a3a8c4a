/*
 * Defines the resizable nutrient-chart window. The title widens, the portion list grows taller,
 * the chart grows both ways and the close button follows the bottom-right corner. The four stretch
 * shares move left and top and grow width and height, each by that share of the extra size.
 */
#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

FormDef chartForm() {
    using enum ControlKind;
    FormDef form = window(ui::kChartWindow, "营养图", 100, 80, 560, 460);
    form.resizable = true;
    constexpr Stretch kBottomRight{1, 1, 0, 0};
    form.controls = {
        stretched(control(ui::kChartTitle, Label, "", 12, 8, 536, 20), {0, 0, 1, 0}),
        control(ui::kPortionLabel, Label, "", 12, 36, 120, 16, "份量："),
        stretched(control(ui::kPortionList, List, "", 12, 56, 120, 160), {0, 0, 0, 1}),
        stretched(control(ui::kNutrientChart, Chart, "", 144, 36, 404, 376, "营养图"), {0, 0, 1, 1}),
        stretched(control(ui::kChartCloseButton, Button, "", 476, 424, 72, 24, "关闭"), kBottomRight),
    };
    // Labels are left out of the tab order; focus runs from list to chart to button.
    form.tabOrder = {ui::kPortionList, ui::kNutrientChart, ui::kChartCloseButton};
    return form;
}

}  // namespace soravel
