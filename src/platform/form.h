// Window definitions as data: every control with its name, kind, parent,
// position, caption and look. The toolkit builds the windows from them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace soravel {

enum class ControlKind {
    Label,
    EditBox,  // one line
    MemoBox,  // many lines with a vertical scroll bar
    Button,
    PictureButton,  // a 168 x 15 picture of its caption in four looks
    GroupBox,
    Panel,  // a drawing panel with a white background
    Tree,
    Toolbar,
    Line,
    Hyperlink,  // never shown; carries an address for followLink
    StatusBar,
    CheckBox,
    ResultList,  // rows of texts under column captions; 【】 in a text mark hits
};

// How a control follows a resizable window's size; by default it keeps its
// place and size.
enum Resize : int { kKeep = 0, kGrowWidth = 1, kGrowHeight = 2, kFollowBottom = 4 };

struct Rgb {
    int red = 0, green = 0, blue = 0;
};

struct ToolButton {
    std::string caption;  // a separator when both texts are empty and `separator` is set
    std::string tooltip;
    bool separator = false;
};

struct StatusPart {
    int width = 0;
    std::string text;
};

struct ControlDef {
    std::string name;
    ControlKind kind = ControlKind::Label;
    std::string parent;  // empty: the window itself
    int left = 0, top = 0, width = 0, height = 0;
    std::string caption;
    bool visible = true;
    std::optional<Rgb> textColor;
    int fontPixels = 0;  // 0: the window's font
    bool bold = false;
    std::string fontFamily;
    bool readOnly = false;
    std::string picture;  // a button's picture: "search" draws the magnifier
    std::string address;  // a hyperlink's address
    std::vector<ToolButton> buttons;
    std::vector<StatusPart> parts;
    std::vector<std::string> columns;  // a result list's column captions
    int resize = kKeep;                // Resize flags
};

struct MenuDef {
    std::string title;
    std::vector<std::string> items;
};

struct FormDef {
    std::string id;  // main, info, incompat, print, about, terms, find
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;
    bool resizable = false;  // the size given is then the smallest
    std::optional<Rgb> background;
    std::vector<ControlDef> controls;
    std::vector<MenuDef> menus;
    // The keys of menu items, by menu and item, in Qt's portable text ("Ctrl+Z").
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> menuKeys;
};

}  // namespace soravel
