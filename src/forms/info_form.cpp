#include "forms/forms.h"

namespace soravel {

namespace {

ControlDef caption(std::string name, int left, int top, int width, std::string text) {
    ControlDef def = control(std::move(name), ControlKind::Label, "", left, top, width, 16, std::move(text));
    def.textColor = Rgb{0, 0, 255};
    return def;
}

// Shows "标签" until the window fills it; a dark gold that reads at a
// contrast above 4.5:1 on the window's grey.
ControlDef value(std::string name, int top, int width) {
    ControlDef def = control(std::move(name), ControlKind::Label, "", 200, top, width, 16, "标签");
    def.textColor = Rgb{128, 96, 0};
    return def;
}

}  // namespace

FormDef informationForm() {
    FormDef form = window("info", "Soravel信息", 50, 50, 329, 230);
    form.controls = {
        caption("标签1", 72, 8, 104, "Soravel版本："),
        value("标签7", 8, 112),
        caption("标签3", 108, 24, 68, "数据库大小："),
        value("标签9", 24, 112),
        caption("标签4", 48, 40, 128, "家庭食疗数据库食疗数："),
        value("标签10", 40, 112),
        caption("标签5", 60, 56, 116, "家庭食物食疗总条数："),
        value("标签11", 56, 112),
        caption("标签6", 60, 72, 120, "家庭食疗药膳总条数："),
        value("标签12", 72, 112),
        caption("标签2", 36, 88, 144, "家庭食疗数据库更新时间："),
        value("标签8", 88, 112),
        caption("标签13", 12, 104, 168, "家庭食物食疗数据库更新时间："),
        value("标签14", 104, 104),
        caption("标签15", 12, 120, 176, "家庭食疗药膳数据库更新时间："),
        value("标签16", 120, 104),
        caption("标签17", 36, 136, 144, "食物相克数据库更新时间："),
        value("标签18", 136, 112),
        control("按钮1", ControlKind::Button, "", 128, 176, 56, 24, "确定"),
    };
    return form;
}

}  // namespace soravel
