/*
 * Builds the driver's lines as space-separated words: the command, the window, the control, then
 * any argument. Most lines target the main window through onMainWindow, while menu lines name only
 * the menu and the item.
 */
#include "driver_lines.h"

namespace soravel::testing::line {

namespace {

std::string onMainWindow(const std::string& command, ui::Name control) {
    return command + " " + ui::kMainWindow + " " + control;
}

}  // namespace

std::string click(ui::Name control) {
    return onMainWindow("click", control);
}

std::string select(int item) {
    return onMainWindow("select", ui::kCategoryTree) + " " + std::to_string(item);
}

std::string toolbar(ui::EditAction action) {
    // The action goes onto the line as its enum's integer value.
    return onMainWindow("toolbar", ui::kEditToolbar) + " " + std::to_string(static_cast<int>(action));
}

std::string type(ui::Name box, const std::string& text) {
    return onMainWindow("type", box) + " " + text;
}

std::string menu(ui::Name menu, ui::Name item) {
    return std::string("menu ") + menu + " " + item;
}

std::string tree() {
    return onMainWindow("tree", ui::kCategoryTree);
}

std::string menuItem(ui::Name menu, ui::Name item) {
    return std::string("menuitem ") + menu + " " + item;
}

}  // namespace soravel::testing::line
