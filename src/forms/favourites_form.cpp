/*
 * Defines the resizable favourites window: the list grows both ways and the three buttons keep to
 * the bottom-right corner, 80 pixels apart.
 */
#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

FormDef favouritesForm() {
    using enum ControlKind;
    FormDef form = window(ui::kFavouritesWindow, "我的收藏", 80, 80, 420, 320);
    form.resizable = true;
    constexpr Stretch kBottomRight{1, 1, 0, 0};
    form.controls = {
        control(ui::kFavouritesLabel, Label, "", 12, 8, 396, 16, "收藏的条目（灰色的条目已不在书中）："),
        stretched(control(ui::kFavouriteList, List, "", 12, 28, 396, 240), {0, 0, 1, 1}),
        stretched(control(ui::kOpenFavouriteButton, Button, "", 172, 280, 72, 24, "打开"), kBottomRight),
        stretched(control(ui::kRemoveFavouriteButton, Button, "", 252, 280, 72, 24, "删除"), kBottomRight),
        stretched(control(ui::kFavouritesCloseButton, Button, "", 332, 280, 72, 24, "关闭"), kBottomRight),
    };
    // The label is left out; focus goes from the list through the buttons in their left-to-right
    // order.
    form.tabOrder = {ui::kFavouriteList, ui::kOpenFavouriteButton, ui::kRemoveFavouriteButton,
                     ui::kFavouritesCloseButton};
    return form;
}

}  // namespace soravel
