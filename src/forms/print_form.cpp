#include "forms/forms.h"

namespace soravel {

FormDef printForm() {
    using enum ControlKind;
    FormDef form = window("print", "打印浏览", 50, 50, 579, 506);
    ControlDef textBox = control("编辑框1", MemoBox, "分组框1", 8, 16, 528, 392);
    textBox.textColor = Rgb{0, 0, 0};
    form.controls = {
        control("按钮1", Button, "", 320, 16, 72, 24, "文本输出"),
        control("按钮2", Button, "", 400, 16, 72, 24, "打印"),
        control("按钮3", Button, "", 488, 16, 64, 24),
        control("分组框1", GroupBox, "", 16, 48, 544, 416, "打印内容："),
        textBox,
    };
    return form;
}

}  // namespace soravel
