// The window toolkit as the program uses it, over Qt: windows built from their
// forms, controls addressed by window id and control name, dialogs, the tree,
// the toolbars and the status bar, pages and the reader's settings. Texts are
// UTF-8. Everything here runs on the GUI thread, except postToGuiThread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "text/text_match.h"
#include "toolkit/form.h"

namespace soravel {

// --- windows and events -----------------------------------------------------

enum class Event {
    Created,           // the window has been built
    Destroyed,         // the window is about to be destroyed
    Click,             // a button or picture button
    ToolbarClick,      // a toolbar button; the handler gets its number
    SelectionChanged,  // the tree's selected item changed; a list's or result list's current row (the row)
    TextEdited,        // the user changed an edit box's text
    Activated,  // Enter in an edit box; a list's row double-clicked or Enter (the row); a page's link (its number)
    CompletionChosen,  // one of an edit box's completions was chosen (its index)
    DownPressed,       // Down or Page Down in an edit box offering no completions
    Closing,           // the window is asked to close; the handler may keep it open
    Resized,           // the window's size changed; the controls have followed it
    ZoomGesture,       // Ctrl with the wheel over a zooming control; the handler gets the steps, positive to enlarge
};

// What the reader is told when a handler fails in a way the program did not
// foresee.
inline constexpr const char* kUnexpectedFailure = "操作没有完成：程序遇到了意外的错误。已保存的内容没有改变。";

void registerForm(const FormDef& form);
// Runs around every handler of a window's events and menus, with the window's
// id: the program makes the window's own database current there.
void setHandlerScope(std::function<void(const std::string& window, const std::function<void()>& handler)> scope);
void bindEvent(const std::string& window, const std::string& control, Event event, std::function<void(int)> handler);
void bindMenu(const std::string& window, const std::string& menu, const std::string& item,
              std::function<void()> handler);
// Runs `handler` when the keys (Qt's portable text, "Ctrl+S") are pressed
// anywhere in the window.
void bindKey(const std::string& window, const std::string& keys, std::function<void()> handler);

// Builds the window from its form and shows it, modeless, owned by `parent`
// (empty for the main window); a window already open, minimised or not,
// comes to the front.
void loadWindow(const std::string& window, const std::string& parent);
// Runs the window's Closing event, unless it is already closing; when no
// handler kept it open, runs its Destroyed event and destroys it. Destroying
// the main window ends the program.
void closeWindow(const std::string& window);
// Called by a Closing handler: the window stays open.
void keepWindowOpen();
bool isWindowOpen(const std::string& window);

// True when a display is set for the windows (or a Qt platform is named).
bool displayAvailable();

// A window's place on the desktop in its normal state, and whether it is maximised.
struct WindowPlacement {
    int left = 0, top = 0, width = 0, height = 0;
    bool maximized = false;
};
WindowPlacement windowPlacement(const std::string& window);
// Gives the window that place, no smaller than its form; a window that would
// lie off every screen is moved onto the first one, its size kept; one larger
// than its screen's free area is fitted into that area.
void placeWindow(const std::string& window, const WindowPlacement& placement);

// The reading zoom in percent (100: the forms' sizes), for every text of
// every window, open now or later, and the message boxes: the controls and
// the windows' least sizes grow with it, as far as the screen allows.
void setZoom(int percent);
int zoom();
// How far right of its form's place the window's splitter lies, in the form's
// pixels; a place beyond the splitter's reach is refused.
int splitPosition(const std::string& window);
void setSplitPosition(const std::string& window, int position);

// Runs the message loop from `startup` until the program ends; gives the exit code.
int runMessageLoop(int argc, char** argv, const std::function<void()>& startup);
// Ends the program at once, without closing windows first.
void endProgram();
bool programEnded();
// Runs `step` when the program ends, while the toolkit still lives: at
// endProgram, or when the message loop returns. The last registered runs first.
void atProgramEnd(std::function<void()> step);
// Runs `work` on the GUI thread soon, as a handler of the main window runs,
// unless the program has ended by then. May be called on any thread while the
// toolkit lives.
void postToGuiThread(std::function<void()> work);

// --- controls (an empty control name means the window itself) ---------------

void setVisible(const std::string& window, const std::string& control, bool visible);
bool isVisible(const std::string& window, const std::string& control);
void setDisabled(const std::string& window, const std::string& control, bool disabled);
std::string text(const std::string& window, const std::string& control);
void setText(const std::string& window, const std::string& control, const std::string& text);
// Shows a text for a while; it goes unless another text is set meanwhile.
void setTextFor(const std::string& window, const std::string& control, const std::string& text, int milliseconds);
void setFocus(const std::string& window, const std::string& control);
// The control that has the focus in the window; empty for none.
std::string focusedControl(const std::string& window);
// Presses a button as the reader's click would: a hidden or disabled one does nothing.
void pressButton(const std::string& window, const std::string& control);
// Places a control, in the form's pixels, which the zoom scales; from then on
// the program places it, not the window's stretch.
void moveControl(const std::string& window, const std::string& control, int left, int top, int width, int height);
// A control's size in the form's pixels.
int controlHeight(const std::string& window, const std::string& control);
int controlWidth(const std::string& window, const std::string& control);
// A read-only box keeps its text selectable and copyable.
void setReadOnly(const std::string& window, const std::string& control, bool readOnly);
bool isReadOnly(const std::string& window, const std::string& control);
// Shows a menu item with a check mark, or without.
void setMenuChecked(const std::string& window, const std::string& menu, const std::string& item, bool checked);

bool isChecked(const std::string& window, const std::string& checkBox);
void setChecked(const std::string& window, const std::string& checkBox, bool checked);
// Marks parts of an edit box's text until its text is next set.
void highlightText(const std::string& window, const std::string& control, const std::vector<TextSpan>& spans);
// The parts marked, as texts (the driver).
std::vector<std::string> highlightedTexts(const std::string& window, const std::string& control);

// A result list's rows, each a text per column; the view asks for the rows
// it shows, so a long list costs no more than a short one.
void setRows(const std::string& window, const std::string& list, std::vector<std::vector<std::string>> rows);
// Makes a result list's row current and selected, as a click would.
void chooseResultRow(const std::string& window, const std::string& list, int row);

// The texts an edit box offers in a drop-down list as the user types; none
// closes the list.
void setCompletions(const std::string& window, const std::string& edit, const std::vector<std::string>& texts);
std::vector<std::string> completions(const std::string& window, const std::string& edit);
// Menu items keep the name they were bound by; what they show may change.
void setMenuItemText(const std::string& window, const std::string& menu, const std::string& item,
                     const std::string& text);
void setMenuItemDisabled(const std::string& window, const std::string& menu, const std::string& item, bool disabled);

// --- dialogs ----------------------------------------------------------------

// A message box's look and buttons; the numbers are the flags the scenario
// driver reports.
enum class MessageKind : int { Plain = 0, Error = 16, Question = 52, Information = 64 };
enum class Answer : int { Yes = 1, No = 6 };

// Modal; a Question offers Yes and No, every other kind OK (answered Yes).
// Without a title the window shows "Soravel".
Answer messageBox(const std::string& text, MessageKind kind, const std::optional<std::string>& title = std::nullopt);
// Modal one-line input, opened empty; true on OK with the typed text in `text`.
bool inputBox(const std::string& prompt, const std::string& title, std::string& text);

// Modal dialog choosing a file to save, offering `suggestedName` in the
// user's documents folder and files of its extension, described as `kind`;
// the chosen path, or nothing when cancelled.
std::optional<std::string> saveFileDialog(const std::string& title, const std::string& suggestedName,
                                          const std::string& kind = "文本文件");
// Modal dialog choosing an existing file of the extension to open, starting in
// the user's documents folder; the chosen path, or nothing when cancelled.
std::optional<std::string> openFileDialog(const std::string& title, const std::string& kind,
                                          const std::string& extension);
// Modal dialog choosing one line of a list; its index, or nothing when
// cancelled or the list is empty.
std::optional<int> chooseFromList(const std::string& title, const std::string& prompt,
                                  const std::vector<std::string>& lines);

enum class PrintResult { Printed, Cancelled, Failed };
// Opens the system's print dialog and prints the plain text on the printer
// chosen, in the zoom's size and at least 12 points.
PrintResult printText(const std::string& text);

// --- pages ------------------------------------------------------------------

// Shows the program's HTML in a page (a Browser without an address); a link
// of the page raises Activated on it with the link's number, in page order.
void setPageHtml(const std::string& window, const std::string& control, const std::string& html);
// The print preview of a page of HTML, printed on the printer chosen there;
// as printText, the letters are those of the zoom and at least 12 points.
PrintResult printPage(const std::string& html);
// Writes a page of HTML as a PDF file, laid out as printPage prints it.
bool writePdf(const std::string& html, const std::string& path);

// Answers dialogs instead of showing them (tests and the scenario driver).
struct DialogHook {
    virtual ~DialogHook() = default;
    virtual Answer message(const std::string& text, MessageKind kind, const std::optional<std::string>& title) = 0;
    virtual std::optional<std::string> input(const std::string& prompt, const std::string& title) = 0;
    // The path chosen in a save or open dialog; nothing for cancel.
    virtual std::optional<std::string> saveFile(const std::string& /*title*/, const std::string& /*suggestedName*/) {
        return std::nullopt;
    }
    virtual std::optional<std::string> openFile(const std::string&) { return std::nullopt; }
    // The line chosen in a list dialog; nothing for cancel.
    virtual std::optional<int> choose(const std::string&, const std::string&, const std::vector<std::string>&) {
        return std::nullopt;
    }
    // A path answers the print dialog by printing into a PDF file there; nothing for cancel.
    virtual std::optional<std::string> print() { return std::nullopt; }
};
void setDialogHook(DialogHook* hook);

// --- outside programs ---------------------------------------------------------

// Opens the address a hyperlink control holds with the desktop's handler;
// only mailto:, http: and https: addresses are opened.
void followLink(const std::string& window, const std::string& control);
// Starts a program, split into program and arguments without a shell, and
// returns at once.
void runProgram(const std::string& commandLine);
// Records launches instead of making them (the scenario driver): kind is
// "run" or "link".
void setLaunchHook(std::function<void(const std::string& kind, const std::string& target)> hook);

// --- the tree -------------------------------------------------------------------

void clearItems(const std::string& window, const std::string& tree);
// Makes room for about `count` items to come, so a large tree fills at once.
void reserveItems(const std::string& window, const std::string& tree, int count);
int itemCount(const std::string& window, const std::string& tree);
int addItem(const std::string& window, const std::string& tree, int parent, const std::string& text, int image,
            int selectedImage, int number);
std::string itemText(const std::string& window, const std::string& tree, int item);
void setItemText(const std::string& window, const std::string& tree, int item, const std::string& text);
int itemData(const std::string& window, const std::string& tree, int item);
// -1 for a top-level item and for an index outside the tree.
int parentItem(const std::string& window, const std::string& tree, int item);
// 1 when the item has child items, else 0.
int hasChildren(const std::string& window, const std::string& tree, int item);
void expandItem(const std::string& window, const std::string& tree, int item);
bool isItemExpanded(const std::string& window, const std::string& tree, int item);
// -1 when nothing is selected.
int selectedItem(const std::string& window, const std::string& tree);
// Raises SelectionChanged unless the item is already selected; an index
// outside the tree selects nothing.
void selectItem(const std::string& window, const std::string& tree, int item);
// Shows the item selected without raising SelectionChanged.
void selectItemQuietly(const std::string& window, const std::string& tree, int item);

// --- lists -------------------------------------------------------------------

struct ListRow {
    std::string text;
    bool greyed = false;  // shown in grey, still to be chosen
};
// Fills the list; its first row is chosen.
void setListRows(const std::string& window, const std::string& list, const std::vector<ListRow>& rows);
// The chosen row; -1 for none.
int chosenRow(const std::string& window, const std::string& list);

// --- toolbars and the status bar --------------------------------------------

inline constexpr int kButtonPressed = 1;
inline constexpr int kButtonDisabled = 4;
std::string buttonCaption(const std::string& window, const std::string& toolbar, int button);
void setButtonState(const std::string& window, const std::string& toolbar, int button, int state);
void clearButtonState(const std::string& window, const std::string& toolbar, int button, int state);
bool buttonHasState(const std::string& window, const std::string& toolbar, int button, int state);
void setPartText(const std::string& window, const std::string& statusBar, int part, const std::string& text);

}  // namespace soravel
