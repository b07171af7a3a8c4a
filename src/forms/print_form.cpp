#include "forms/forms.h"

namespace soravel {

FormDef printForm() {
    using enum ControlKind;
    FormDef form = window("print", "打印浏览", 50, 50, 579, 506);
    form.resizable = true;
    ControlDef textBox = control("编辑框1", MemoBox, "分组框1", 8, 16, 528, 392);
    textBox.textColor = Rgb{0, 0, 0};
    textBox.zooms = true;
    textBox.stretch = {0, 0, 1, 1};
    // Larger, the text grows and the buttons keep to the right.
    constexpr Stretch kRightEdge{1, 0, 0, 0};
    form.controls = {
        stretched(control("按钮1", Button, "", 320, 16, 72, 24, "文本输出"), kRightEdge),
        stretched(control("按钮2", Button, "", 400, 16, 72, 24, "打印"), kRightEdge),
        stretched(control("按钮3", Button, "", 488, 16, 64, 24), kRightEdge),
        stretched(control("分组框1", GroupBox, "", 16, 48, 544, 416, "打印内容："), {0, 0, 1, 1}),
        textBox,
    };
    form.tabOrder = {"按钮1", "按钮2", "编辑框1"};
    return form;
}

}  // namespace soravel
