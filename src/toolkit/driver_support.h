// What the scenario driver does to the windows: a user's clicks, typing and
// selections, and the queries that read the windows back. Every action returns
// false with `error` set for an unknown window or control or a bad index.
#pragma once

#include <string>
#include <vector>

namespace soravel::driver {

// Starts the toolkit on the offscreen platform.
void startToolkit(int& argc, char** argv);
// The same for a test or a benchmark: once per process, under the program's name.
void startToolkit();
// Lets the toolkit finish what the last action queued (deferred deletions).
void settle();

bool click(const std::string& window, const std::string& control, std::string& error);
bool clickToolbar(const std::string& window, const std::string& toolbar, int button, std::string& error);
// A disabled menu item does nothing, as under a user's mouse.
bool clickMenu(const std::string& window, const std::string& menu, const std::string& item, std::string& error);
// What a menu item shows and whether it may be chosen.
bool menuItemState(const std::string& window, const std::string& menu, const std::string& item, std::string& text,
                   bool& enabled, std::string& error);
// Selects a tree's item or a list's or result list's row as a click would;
// -1 selects nothing.
bool userSelect(const std::string& window, const std::string& control, int item, std::string& error);
bool type(const std::string& window, const std::string& control, const std::string& text, std::string& error);
// Ticks or clears a check box as a click would, when it is not so already.
bool check(const std::string& window, const std::string& checkBox, bool checked, std::string& error);
// Makes a result list's row current and presses Enter on it.
bool activateRow(const std::string& window, const std::string& list, int row, std::string& error);
// Chooses an edit box's offered completion as a click in its drop-down list would.
bool chooseCompletion(const std::string& window, const std::string& edit, int index, std::string& error);
bool pressCloseBox(const std::string& window, std::string& error);
// Sends a key sequence in Qt's portable text ("Ctrl+F", "Return") to the
// window's focused control, or to the window when no control has the focus.
bool pressKeys(const std::string& window, const std::string& keys, std::string& error);
// Puts the focus in the control, as a user's click into it does.
bool giveFocus(const std::string& window, const std::string& control, std::string& error);
// The name of the control that has the focus in the window; empty for none.
bool focusedControl(const std::string& window, std::string& name, std::string& error);
// Sizes the window as dragging its edge would: no smaller than it allows.
bool resizeWindow(const std::string& window, int width, int height, std::string& error);
// The title bar's maximise button.
bool maximizeWindow(const std::string& window, std::string& error);
// Turns the wheel over a control by whole notches (negative: towards the
// reader) with modifiers in Qt's portable text ("Ctrl", "Ctrl+Shift"; "none").
bool turnWheel(const std::string& window, const std::string& control, int steps, const std::string& modifiers,
               std::string& error);
// The name a screen reader gives the control.
bool accessibleName(const std::string& window, const std::string& control, std::string& name, std::string& error);
// A list's rows, each with its greying, and the row chosen (-1 none); a
// result list's rows give a text per column.
struct ListRowShown {
    std::vector<std::string> texts;
    bool greyed;
};
bool listRows(const std::string& window, const std::string& list, std::vector<ListRowShown>& rows, int& chosen,
              std::string& error);

// A page's links in page order, each its text and address, and following one
// as a click on it would.
struct PageLinkShown {
    std::string text;
    std::string target;
};
bool pageLinks(const std::string& window, const std::string& page, std::vector<PageLinkShown>& links,
               std::string& error);
bool followPageLink(const std::string& window, const std::string& page, int link, std::string& error);

bool checkControl(const std::string& window, const std::string& control, std::string& error);
bool isEnabled(const std::string& window, const std::string& control);
struct Geometry {
    int left, top, width, height;
};
Geometry geometry(const std::string& window, const std::string& control);
bool toolButtonCount(const std::string& window, const std::string& toolbar, int& count, std::string& error);
bool statusPart(const std::string& window, const std::string& statusBar, int part, std::string& text,
                std::string& error);
bool isTree(const std::string& window, const std::string& control);
bool isEditBox(const std::string& window, const std::string& control);
bool screenshot(const std::string& window, const std::string& file, std::string& error);
std::vector<std::string> openWindows();

// The letter size in pixels, zoom included, of a control, a page's text, or
// ("menu") the window's menu bar.
bool fontPixels(const std::string& window, const std::string& control, int& pixels, std::string& error);
// The visible texts of a window that do not fit where they are drawn: a
// label's, button's or check box's text wider than its room or taller than
// it (a line's ink, or a wrapped text's lines), a one-line box's letters
// taller than the box within its frame, a frame's caption wider than the
// frame, a menu title or toolbar button out of sight or narrower than its
// text, a status part's text, and a control reaching out of the control that
// holds it. Named by control, "TOOLBAR/CAPTION",
// "STATUSBAR/PART" or "menu/TITLE".
bool clippedTexts(const std::string& window, std::vector<std::string>& names, std::string& error);
// The window that has the keyboard's attention; empty for none.
std::string activeWindow();

}  // namespace soravel::driver
