#include "forms/forms.h"

namespace soravel {

FormDef incompatibilityForm() {
    using enum ControlKind;
    FormDef form = window("incompat", "食物相克", 50, 50, 364, 318);
    form.resizable = true;

    ControlDef statusBar = control("状态条1", StatusBar, "", 0, 273, 358, 20, "状态");
    statusBar.parts = {{110, "当前食物相克为第："}, {30, ""}, {20, "条"}, {50, ""},
                       {100, "食物相克总共为："},   {30, ""}, {20, "条"}};
    statusBar.stretch = {0, 1, 1, 0};
    // Its label "与" only joins the two foods.
    ControlDef secondFood = control("编辑框3", EditBox, "分组框2", 216, 16, 96, 24);
    secondFood.accessibleName = "与之相克的食物";
    secondFood.stretch = {0.5, 0, 0.5, 0};

    // Larger, the boxes grow and the buttons keep to the right and the middle.
    constexpr Stretch kWide{0, 0, 1, 0}, kRightEdge{1, 0, 0, 0}, kBottomMiddle{0.5, 1, 0, 0};
    form.controls = {
        stretched(control("分组框1", GroupBox, "", 16, 8, 328, 48, "请输入所查询食物名称："), kWide),
        control("标签1", Label, "分组框1", 8, 21, 64, 16, "食物名称："),
        stretched(control("编辑框1", EditBox, "分组框1", 64, 16, 128, 24), kWide),
        stretched(control("按钮1", Button, "分组框1", 200, 17, 58, 20, "查询"), kRightEdge),
        stretched(control("按钮4", Button, "分组框1", 264, 17, 58, 20, "继续查询"), kRightEdge),
        stretched(control("分组框2", GroupBox, "", 16, 72, 328, 160, "食物相克内容："), {0, 0, 1, 1}),
        control("标签2", Label, "分组框2", 16, 21, 64, 16, "相克食物："),
        stretched(control("编辑框2", EditBox, "分组框2", 88, 16, 96, 24), {0, 0, 0.5, 0}),
        stretched(control("标签3", Label, "分组框2", 192, 16, 24, 24, "与"), {0.5, 0, 0, 0}),
        secondFood,
        control("标签4", Label, "分组框2", 16, 48, 96, 16, "相克相关内容："),
        stretched(control("编辑框4", MemoBox, "分组框2", 16, 64, 296, 88), {0, 0, 1, 1}),
        stretched(control("按钮2", Button, "", 32, 240, 72, 24, "回到首条"), kBottomMiddle),
        stretched(control("按钮5", Button, "", 104, 240, 72, 24, "上一条"), kBottomMiddle),
        stretched(control("按钮6", Button, "", 176, 240, 72, 24, "下一条"), kBottomMiddle),
        stretched(control("按钮3", Button, "", 248, 240, 72, 24, "退出"), kBottomMiddle),
        statusBar,
    };
    form.tabOrder = {"编辑框1", "按钮1", "按钮4", "编辑框2", "编辑框3", "编辑框4", "按钮2", "按钮5", "按钮6", "按钮3"};
    return form;
}

}  // namespace soravel
