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
    Browser,     // a page of the program's own resources at its address, links leading inside it; without
                 // an address, a page the program sets, its links raising Activated
    List,        // a list of texts, one of them chosen
    Splitter,    // a handle the reader drags: what lies left of it widens, what lies right moves over
    Chart,       // bars of figures, the program's own drawing (toolkit/chart.h)
};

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

// How a control follows its parent when the window is larger than its form:
// each share is the part of the parent's extra width or height added to the
// control's left, top, width or height. All zero keeps the form's place.
// Boxes of one parent standing one under the other in a column share its
// height: each takes its height share, yet no less than one line of its
// letters, and what lies below a box of the column moves down as it grows.
struct Stretch {
    double left = 0, top = 0, width = 0, height = 0;
    bool column = false;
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
    Stretch stretch;
    bool zooms = false;          // Ctrl with the wheel over it zooms; every control's letters follow the zoom
    int reach = 0;               // a splitter: how far right of its place the reader may drag it
    std::string accessibleName;  // what a screen reader calls it
};

struct MenuDef {
    std::string title;
    std::vector<std::string> items;
    char accessKey = 0;  // Alt with this letter opens the menu; shown after the title
};

struct FormDef {
    std::string id;  // the window id of forms/names.h
    std::string caption;
    int left = 0, top = 0, width = 0, height = 0;
    bool resizable = false;  // the size given is then the smallest
    std::optional<Rgb> background;
    std::vector<ControlDef> controls;
    std::vector<MenuDef> menus;
    // The keys of menu items, by menu and item, in Qt's portable text ("Ctrl+Z").
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> menuKeys;
    // The controls Tab visits, in reading order; the others take the focus
    // only from a click. Empty: every control in the order of the form.
    std::vector<std::string> tabOrder;
};

}  // namespace soravel
