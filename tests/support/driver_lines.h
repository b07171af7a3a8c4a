// The scenario driver's lines for a user's steps on the main window and for
// what tests ask of it, built from the names the forms give the controls.
// Texts are single words: the driver splits its lines at spaces.
#pragma once

#include <string>

#include "forms/names.h"

namespace soravel::testing::line {

std::string click(ui::Name control);
// Selects the category tree's item `item`.
std::string select(int item);
std::string toolbar(ui::EditAction action);
std::string type(ui::Name box, const std::string& text);
std::string menu(ui::Name menu, ui::Name item);

// The category tree's items and its selection.
std::string tree();
// A menu item's caption and whether it is enabled.
std::string menuItem(ui::Name menu, ui::Name item);

}  // namespace soravel::testing::line
