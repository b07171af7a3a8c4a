/*
 * Defines the fixed information window: rows 16 pixels apart, each a blue caption and a gold value
 * label at left 200, with a close button under them.
 */
#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

namespace {

// A blue, 16-pixel-high label; left and width are set so the text ends close to the value column.
ControlDef caption(std::string name, int left, int top, int width, std::string text) {
    ControlDef def = control(std::move(name), ControlKind::Label, "", left, top, width, 16, std::move(text));
    def.textColor = Rgb{0, 0, 255};
    return def;
}

// Shows "标签" until the window fills it; a dark gold that reads at a
// contrast above 4.5:1 on the window's grey.
ControlDef value(std::string name, int top, int width) {
    // Every value starts at left 200; only its top and width vary.
    ControlDef def = control(std::move(name), ControlKind::Label, "", 200, top, width, 16, "标签");
    def.textColor = Rgb{128, 96, 0};
    return def;
}

}  // namespace

FormDef informationForm() {
    // Caption left plus width ends between 176 and 188, such as 72 + 104 = 176 and 12 + 176 = 188,
    // leaving a gap before the values at 200.
    FormDef form = window(ui::kInformationWindow, "Soravel信息", 50, 50, 329, 230);
    form.controls = {
        caption(ui::kVersionCaption, 72, 8, 104, "Soravel版本："),
        value(ui::kVersionValue, 8, 112),
        caption(ui::kDatabaseSizeCaption, 108, 24, 68, "数据库大小："),
        value(ui::kDatabaseSizeValue, 24, 112),
        caption(ui::kGeneralCountCaption, 48, 40, 128, "家庭食疗数据库食疗数："),
        value(ui::kGeneralCountValue, 40, 112),
        caption(ui::kFoodCountCaption, 60, 56, 116, "家庭食物食疗总条数："),
        value(ui::kFoodCountValue, 56, 112),
        caption(ui::kDishCountCaption, 60, 72, 120, "家庭食疗药膳总条数："),
        value(ui::kDishCountValue, 72, 112),
        caption(ui::kGeneralDateCaption, 36, 88, 144, "家庭食疗数据库更新时间："),
        value(ui::kGeneralDateValue, 88, 112),
        caption(ui::kFoodDateCaption, 12, 104, 168, "家庭食物食疗数据库更新时间："),
        value(ui::kFoodDateValue, 104, 104),
        caption(ui::kDishDateCaption, 12, 120, 176, "家庭食疗药膳数据库更新时间："),
        value(ui::kDishDateValue, 120, 104),
        caption(ui::kClashDateCaption, 36, 136, 144, "食物相克数据库更新时间："),
        value(ui::kClashDateValue, 136, 112),
        control(ui::kInformationCloseButton, ControlKind::Button, "", 128, 176, 56, 24, "确定"),
    };
    // None of the labels is given an accessible name, so only the close button gets one from
    // nameForReaders.
    return form;
}

}  // namespace soravel
