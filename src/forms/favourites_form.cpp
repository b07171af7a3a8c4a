#include "forms/forms.h"

namespace soravel {

FormDef favouritesForm() {
    using enum ControlKind;
    FormDef form = window("favourites", "我的收藏", 80, 80, 420, 320);
    form.resizable = true;
    constexpr Stretch kBottomRight{1, 1, 0, 0};
    form.controls = {
        control("收藏说明", Label, "", 12, 8, 396, 16, "收藏的条目（灰色的条目已不在书中）："),
        stretched(control("收藏列表", List, "", 12, 28, 396, 240), {0, 0, 1, 1}),
        stretched(control("打开按钮", Button, "", 172, 280, 72, 24, "打开"), kBottomRight),
        stretched(control("删除按钮", Button, "", 252, 280, 72, 24, "删除"), kBottomRight),
        stretched(control("关闭按钮", Button, "", 332, 280, 72, 24, "关闭"), kBottomRight),
    };
    form.tabOrder = {"收藏列表", "打开按钮", "删除按钮", "关闭按钮"};
    return form;
}

}  // namespace soravel
