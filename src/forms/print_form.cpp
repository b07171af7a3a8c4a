/*
 * Lays out the print preview window: a text box inside a group box, with the text output, print
 * and blank buttons above it. The window can be resized; the group and the text box then grow with
 * it while the three buttons keep to the right edge.
 */
#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

FormDef printForm() {
    using enum ControlKind;
    FormDef form = window(ui::kPrintWindow, "打印浏览", 50, 50, 579, 506);
    form.resizable = true;
    ControlDef textBox = control(ui::kPrintTextBox, MemoBox, ui::kPrintGroup, 8, 16, 528, 392);
    textBox.textColor = Rgb{0, 0, 0};
    textBox.zooms = true;
    textBox.stretch = {0, 0, 1, 1};
    // Larger, the text grows and the buttons keep to the right.
    constexpr Stretch kRightEdge{1, 0, 0, 0};
    form.controls = {
        stretched(control(ui::kSaveTextButton, Button, "", 320, 16, 72, 24, "文本输出"), kRightEdge),
        stretched(control(ui::kPrintButton, Button, "", 400, 16, 72, 24, "打印"), kRightEdge),
        stretched(control(ui::kPrintBlankButton, Button, "", 488, 16, 64, 24), kRightEdge),
        stretched(control(ui::kPrintGroup, GroupBox, "", 16, 48, 544, 416, "打印内容："), {0, 0, 1, 1}),
        textBox,
    };
    // The blank button is left out of the tab order.
    form.tabOrder = {ui::kSaveTextButton, ui::kPrintButton, ui::kPrintTextBox};
    return form;
}

}  // namespace soravel
