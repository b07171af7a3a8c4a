/*
 * Defines the resizable food-clash window: a query group, a clash group showing one pair and its
 * text, a list of all pairs with their count, step buttons and a status bar. The stretch shares
 * widen the boxes, let the list take the extra height, keep the query buttons and count on the
 * right and keep the step buttons in the middle of the bottom edge.
 */
#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

FormDef incompatibilityForm() {
    using enum ControlKind;
    FormDef form = window(ui::kIncompatibilityWindow, "食物相克", 50, 50, 364, 454);
    form.resizable = true;

    // Seven parts of fixed width; the empty parts sit between the fixed texts.
    ControlDef statusBar = control(ui::kClashStatusBar, StatusBar, "", 0, 409, 358, 20, "状态");
    statusBar.parts = {{110, "当前食物相克为第："}, {30, ""}, {20, "条"}, {50, ""},
                       {100, "食物相克总共为："},   {30, ""}, {20, "条"}};
    statusBar.stretch = {0, 1, 1, 0};
    // Its label "与" only joins the two foods.
    ControlDef secondFood = control(ui::kSecondFoodBox, EditBox, ui::kClashGroup, 216, 16, 96, 24);
    // Set here so nameForReaders keeps it. Otherwise labelOf would pick kFoodJoinLabel, which
    // starts at 192 left of 216 with rows 16 to 40 overlapping, and the box would be read as "与".
    secondFood.accessibleName = "与之相克的食物";
    // Moves and widens by half the extra width, while the first box widens by half and the join
    // label moves by half, so the two boxes split the row evenly.
    secondFood.stretch = {0.5, 0, 0.5, 0};

    ControlDef pairs = control(ui::kClashList, ResultList, "", 16, 258, 328, 110);
    pairs.columns = {"食物一", "食物二"};
    pairs.stretch = {0, 0, 1, 1};

    // Larger, the boxes widen, the list takes the room, and the buttons keep
    // to the right and the middle.
    constexpr Stretch kWide{0, 0, 1, 0}, kRightEdge{1, 0, 0, 0}, kBottomMiddle{0.5, 1, 0, 0};
    form.controls = {
        stretched(control(ui::kFoodQueryGroup, GroupBox, "", 16, 8, 328, 48, "请输入所查询食物名称："), kWide),
        control(ui::kFoodQueryLabel, Label, ui::kFoodQueryGroup, 8, 21, 64, 16, "食物名称："),
        stretched(control(ui::kFoodQueryBox, EditBox, ui::kFoodQueryGroup, 64, 16, 128, 24), kWide),
        stretched(control(ui::kClashSearchButton, Button, ui::kFoodQueryGroup, 200, 17, 58, 20, "查询"), kRightEdge),
        stretched(control(ui::kClashContinueButton, Button, ui::kFoodQueryGroup, 264, 17, 58, 20, "继续查询"),
                  kRightEdge),
        stretched(control(ui::kClashGroup, GroupBox, "", 16, 72, 328, 160, "食物相克内容："), kWide),
        control(ui::kFirstFoodLabel, Label, ui::kClashGroup, 16, 21, 64, 16, "相克食物："),
        stretched(control(ui::kFirstFoodBox, EditBox, ui::kClashGroup, 88, 16, 96, 24), {0, 0, 0.5, 0}),
        stretched(control(ui::kFoodJoinLabel, Label, ui::kClashGroup, 192, 16, 24, 24, "与"), {0.5, 0, 0, 0}),
        secondFood,
        control(ui::kClashLabel, Label, ui::kClashGroup, 16, 48, 96, 16, "相克相关内容："),
        stretched(control(ui::kClashBox, MemoBox, ui::kClashGroup, 16, 64, 296, 88), kWide),
        control(ui::kClashListLabel, Label, "", 16, 240, 200, 16, "含该食物的全部相克："),
        stretched(control(ui::kClashPairCount, Label, "", 264, 240, 80, 16, "共 0 对"), kRightEdge),
        pairs,
        stretched(control(ui::kClashFirstButton, Button, "", 32, 376, 72, 24, "回到首条"), kBottomMiddle),
        stretched(control(ui::kClashPreviousButton, Button, "", 104, 376, 72, 24, "上一条"), kBottomMiddle),
        stretched(control(ui::kClashNextButton, Button, "", 176, 376, 72, 24, "下一条"), kBottomMiddle),
        stretched(control(ui::kClashCloseButton, Button, "", 248, 376, 72, 24, "退出"), kBottomMiddle),
        statusBar,
    };
    // Labels, groups, the pair count and the status bar are left out of the tab order.
    form.tabOrder = {ui::kFoodQueryBox,        ui::kClashSearchButton, ui::kClashContinueButton, ui::kFirstFoodBox,
                     ui::kSecondFoodBox,       ui::kClashBox,          ui::kClashList,           ui::kClashFirstButton,
                     ui::kClashPreviousButton, ui::kClashNextButton,   ui::kClashCloseButton};
    return form;
}

}  // namespace soravel
