/*
 * Keeps the program's windows as Qt widgets built from registered form definitions, and reaches
 * them through window and control names given as strings. Forms are registered first. Handlers are
 * then bound to a window's controls, menu items and keys, and each binding is checked against the
 * registered form. loadWindow builds the widgets and raises Created; closeWindow raises Closing
 * and then Destroyed. Every handler runs through dispatch, which wraps it in the optional handler
 * scope and then syncs every open window's category trees. The file-level maps, the zoom
 * percentage and the ended flag are shared by all functions, and once ended is set no handler runs
 * and no window loads.
 */
#include "platform/toolkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStringListModel>
#include <QStyle>
#include <QTextCharFormat>
#include <QTranslator>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <tuple>

#include "platform/toolkit_internal.h"
#include "platform/widgets.h"

namespace soravel {

namespace {

// Registered form definitions by window id, copied in by registerForm; loadWindow builds its
// windows from these copies.
std::map<std::string, FormDef> forms;
// Control handlers keyed by window, control name and event. An empty control name holds the
// window's own events: Created, Closing, Destroyed, Resized and ZoomGesture.
std::map<std::tuple<std::string, std::string, Event>, std::function<void(int)>> handlers;
// Menu handlers keyed by window, menu title and item text. They are looked up when the item is
// triggered, so a binding may come after the window is built.
std::map<std::tuple<std::string, std::string, std::string>, std::function<void()>> menuHandlers;
std::map<std::pair<std::string, std::string>, std::function<void()>> keyHandlers;  // window, keys
int zoomPercent = 100;
// Open windows by id. QPointer turns to null if a Window is deleted some other way, so readers
// check it or go through findWindow.
std::map<std::string, QPointer<Window>> windows;
// Optional wrapper set by setHandlerScope; while it is empty, dispatch runs handlers directly.
std::function<void(const std::string&, const std::function<void()>&)> handlerScope;
std::string mainWindowId;  // the window loaded without a parent: closing it ends the program
bool ended = false;
bool closeRefused = false;  // set by a Closing handler through keepWindowOpen

// The property holding an edit box's marked parts.
constexpr const char* kMarks = "soravelMarks";

// Runs a handler of `window` in the window's scope, then lets every tree show
// what the handler added.
void dispatch(const std::string& window, const std::function<void()>& work) {
    // After endProgram no handler runs, whatever event raised it.
    if (ended) return;
    if (handlerScope) {
        handlerScope(window, work);
    } else {
        work();
    }
    // Trees are synced after every handler in every open window, since a handler may fill the tree
    // of a window other than its own.
    for (const auto& [id, w] : windows) {
        if (w) {
            for (CategoryTree* tree : w->trees()) tree->sync();
        }
    }
}

// Does nothing when no handler is bound, so an unbound event costs only the lookup. argument
// carries a row, a toolbar button number or zoom steps, and is 0 otherwise.
void raise(const std::string& window, const std::string& control, Event event, int argument = 0) {
    auto it = handlers.find({window, control, event});
    if (it == handlers.end()) return;
    auto handler = it->second;  // the handler may rebind or close the window
    // The lambda captures the local copy and argument by reference; both live until dispatch
    // returns.
    dispatch(window, [&] { handler(argument); });
}

QColor color(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Changes only what the definition sets. The text colour goes to WindowText, Text and ButtonText,
// so labels, edit boxes and buttons all take it.
void applyLook(QWidget* widget, const ControlDef& def) {
    if (def.textColor) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, color(*def.textColor));
        palette.setColor(QPalette::Text, color(*def.textColor));
        palette.setColor(QPalette::ButtonText, color(*def.textColor));
        widget->setPalette(palette);
    }
    if (def.fontPixels || def.bold || !def.fontFamily.empty()) {
        QFont font = widget->font();
        // The form's family is tried first, and Noto Serif CJK SC covers the characters it lacks.
        if (!def.fontFamily.empty()) font.setFamilies({q(def.fontFamily), QStringLiteral("Noto Serif CJK SC")});
        if (def.fontPixels) font.setPixelSize(def.fontPixels);
        // Bold is applied as given, so a definition that sets only a family or a size gets a
        // non-bold font.
        font.setBold(def.bold);
        widget->setFont(font);
    }
}

// Gives the window's zooming controls the zoom's letters and places its
// controls anew.
void applyZoom(Window* window) {
    for (const ControlDef& def : window->form().controls) {
        // Only controls marked to zoom change. A zooming name without a built control is skipped.
        QWidget* widget = def.zooms ? window->control(def.name) : nullptr;
        if (!widget) continue;
        // A page view zooms its own content instead of taking a font size.
        if (auto* page = qobject_cast<PageView*>(widget)) {
            page->setZoom(zoomPercent);
            continue;
        }
        // The size is worked out from the base size recorded at build time, never from the current
        // one, so repeated zooms don't compound rounding: a 12-pixel base at 125% is always 15.
        const int pixels = zoomed(widget->property(kBasePixels).toInt());
        // Skipping an unchanged size avoids a font change on every call.
        if (widget->font().pixelSize() == pixels) continue;
        QFont font = widget->font();
        font.setPixelSize(pixels);
        widget->setFont(font);
    }
    window->arrange();
}

// Creates the widget for one control definition and wires its user actions to raise. The lambdas
// capture the window id and control name by value rather than the definition, so they don't depend
// on the definition staying alive.
QWidget* makeControl(Window* window, const ControlDef& def, QWidget* parent) {
    const std::string id = window->id();
    const std::string name = def.name;
    switch (def.kind) {
        case ControlKind::Label: {
            auto* label = new QLabel(q(def.caption), parent);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case ControlKind::EditBox: {
            auto* edit = new QLineEdit(q(def.caption), parent);
            edit->setReadOnly(def.readOnly);
            // textEdited fires only for the user's typing, not for setText, so a change made by
            // the program raises no TextEdited.
            QObject::connect(edit, &QLineEdit::textEdited, [id, name] { raise(id, name, Event::TextEdited); });
            QObject::connect(edit, &QLineEdit::returnPressed, [id, name] { raise(id, name, Event::Activated); });
            keepTypingKeys(edit);
            return edit;
        }
        case ControlKind::MemoBox: {
            auto* memo = new QPlainTextEdit(q(def.caption), parent);
            memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            memo->setTabChangesFocus(true);  // Tab goes on to the next box, as in every other box
            memo->setReadOnly(def.readOnly);
            keepTypingKeys(memo);
            return memo;
        }
        case ControlKind::Button: {
            auto* button = new QPushButton(parent);
            button->setAccessibleName(q(def.caption));
            // The search button shows a picture made from its caption. The caption stays as the
            // accessible name, which text() returns for a button without text.
            if (def.picture == "search") {
                button->setIcon(searchPicture(q(def.caption)));
                button->setIconSize(QSize(46, 21));
            } else {
                button->setText(q(def.caption));
            }
            QObject::connect(button, &QPushButton::clicked, [id, name] { raise(id, name, Event::Click); });
            return button;
        }
        case ControlKind::PictureButton: {
            auto* button = new PictureButton(parent);
            button->setText(q(def.caption));
            QObject::connect(button, &QAbstractButton::clicked, [id, name] { raise(id, name, Event::Click); });
            return button;
        }
        case ControlKind::GroupBox: {
            auto* group = new CaptionedFrame(q(def.caption), parent);
            group->setAutoFillBackground(true);  // the therapy panel covers the food panel
            return group;
        }
        case ControlKind::Panel: {
            auto* panel = new QWidget(parent);
            panel->setAutoFillBackground(true);
            QPalette palette = panel->palette();
            palette.setColor(QPalette::Window, Qt::white);
            panel->setPalette(palette);
            return panel;
        }
        case ControlKind::Tree:
            return new CategoryTree(parent, [id, name] { raise(id, name, Event::SelectionChanged); });
        case ControlKind::Toolbar: {
            auto* bar = new QToolBar(parent);
            bar->setAutoFillBackground(true);  // the edit toolbar covers the search bar
            bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
            bar->setMovable(false);
            std::vector<QAction*> buttons;
            for (size_t i = 0; i < def.buttons.size(); ++i) {
                const ToolButton& b = def.buttons[i];
                // A separator still takes a place in buttons, so a button's number is its index in
                // the definition with separators counted: in [A, separator, B], B is number 2.
                QAction* action = b.separator ? bar->addSeparator() : bar->addAction(q(b.caption));
                if (!b.separator) {
                    action->setToolTip(q(b.tooltip));
                    if (b.tooltip.empty()) suppressToolTip(bar->widgetForAction(action));
                    const int number = static_cast<int>(i);
                    // A checkable action toggles itself when clicked. Restoring its checked state
                    // from the pressed property keeps the look set by setButtonState, and this
                    // happens before the handler runs.
                    QObject::connect(action, &QAction::triggered, [id, name, number, action] {
                        action->setChecked(action->property("pressed").toBool());  // only the program presses
                        raise(id, name, Event::ToolbarClick, number);
                    });
                }
                buttons.push_back(action);
            }
            // The toolbar is registered with its actions here rather than through window->add,
            // which buildWindow skips for toolbars.
            window->addToolbar(def.name, bar, std::move(buttons));
            return bar;
        }
        case ControlKind::Line: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
        case ControlKind::Hyperlink: {
            auto* link = new QLabel(q(def.caption), parent);
            link->setProperty("address", q(def.address));
            return link;
        }
        case ControlKind::StatusBar:
            return new StatusParts(parent, def.parts);
        case ControlKind::CheckBox: {
            auto* box = new QCheckBox(q(def.caption), parent);
            QObject::connect(box, &QCheckBox::clicked, [id, name] { raise(id, name, Event::Click); });
            return box;
        }
        case ControlKind::ResultList:
            // Activation passes the row number to the handler as its argument.
            return new ResultList(parent, def.columns, [id, name](int row) { raise(id, name, Event::Activated, row); });
        case ControlKind::Browser: {
            auto* page = new PageView(parent);
            page->onOutsideLink = openAddress;
            page->setSource(QUrl(q(def.address)));
            return page;
        }
        case ControlKind::List: {
            auto* list = new QListWidget(parent);
            // The row is found from the item at activation time, so it matches the rows as
            // setListRows last left them.
            QObject::connect(list, &QListWidget::itemActivated, [id, name, list](QListWidgetItem* item) {
                raise(id, name, Event::Activated, list->row(item));
            });
            return list;
        }
    }
    // Reached only for a kind value outside the enumerators; an empty widget keeps the returned
    // pointer non-null.
    return new QWidget(parent);
}

// Tab visits the form's listed controls in its order; the others take the
// focus only from a click.
void setTabOrder(Window* window, const FormDef& form) {
    // Without a tab order, the form keeps Qt's default order and focus policies.
    if (form.tabOrder.empty()) return;
    for (const ControlDef& def : form.controls) {
        QWidget* widget = window->control(def.name);
        const bool listed = std::find(form.tabOrder.begin(), form.tabOrder.end(), def.name) != form.tabOrder.end();
        // Unlisted controls that Tab could reach are lowered to click focus. Controls that take no
        // focus at all keep their policy.
        if (widget && !listed && (widget->focusPolicy() & Qt::TabFocus)) widget->setFocusPolicy(Qt::ClickFocus);
    }
    QWidget* previous = nullptr;
    for (const std::string& name : form.tabOrder) {
        QWidget* widget = window->control(name);
        // A listed name with no built control is skipped, and the chain joins its neighbours.
        if (!widget) continue;
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// Builds a hidden Window for the form, owned by owner when one is given. Menus come first, then
// the controls in the form's order, then tab order, key shortcuts and window callbacks. The
// current zoom comes last, once every control has its base size.
Window* buildWindow(const FormDef& form, QWidget* owner) {
    auto* window = new Window(form, owner);
    auto* layout = new QVBoxLayout(window);
    // No margins and no spacing, so controls sit at the form's absolute positions inside content.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!form.menus.empty()) {
        auto* bar = new QMenuBar(window);
        for (const MenuDef& menu : form.menus) {
            QMenu* m = bar->addMenu(q(menu.title));
            for (const std::string& item : menu.items) {
                QAction* action = m->addAction(q(item));
                if (auto keys = form.menuKeys.find({menu.title, item}); keys != form.menuKeys.end()) {
                    QList<QKeySequence> sequences;
                    for (const std::string& k : keys->second) {
                        sequences.push_back(QKeySequence::fromString(q(k), QKeySequence::PortableText));
                    }
                    action->setShortcuts(sequences);
                    action->setShortcutContext(Qt::WindowShortcut);
                    window->addAction(action);  // answers its keys while the menu is closed
                }
                // These are copies for the lambda, because form and menu are references into
                // forms, which registerForm may overwrite.
                const std::string id = form.id, title = menu.title;
                QObject::connect(action, &QAction::triggered, [id, title, item] {
                    auto it = menuHandlers.find({id, title, item});
                    // An item without a handler does nothing when triggered.
                    if (it == menuHandlers.end()) return;
                    // Copied before dispatch, so rebinding the item inside its own handler can't
                    // destroy the function while it runs.
                    auto handler = it->second;
                    dispatch(id, handler);
                });
                window->addMenuItem(menu.title, item, action);
            }
        }
        layout->setMenuBar(bar);
    }
    auto* content = new QWidget(window);
    // Stretch 1 gives all the space below the menu bar to content.
    layout->addWidget(content, 1);
    if (form.background) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, color(*form.background));
        palette.setColor(QPalette::Button, color(*form.background));
        window->setPalette(palette);
        content->setAutoFillBackground(true);
    }
    for (const ControlDef& def : form.controls) {
        // A child's parent must come earlier in controls. An unknown or later parent leaves
        // control() null, and the child falls back to content.
        QWidget* parent = def.parent.empty() ? content : window->control(def.parent);
        if (!parent) parent = content;
        QWidget* widget = makeControl(window, def, parent);
        widget->setObjectName(q(def.name));
        // The geometry is the form's absolute pixels, relative to the parent.
        widget->setGeometry(def.left, def.top, def.width, def.height);
        applyLook(widget, def);
        // A label sized for a font with a shorter line than ours keeps the
        // middle of its line, where the letters are.
        if (auto* label = qobject_cast<QLabel*>(widget); label && label->fontMetrics().height() > def.height) {
            label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        // Toolbars are skipped here because makeControl has already registered them through
        // addToolbar.
        if (def.kind != ControlKind::Toolbar) window->add(def.name, widget);
        // A hyperlink is never shown, whatever its visible flag says.
        widget->setVisible(def.visible && def.kind != ControlKind::Hyperlink);
        if (!def.accessibleName.empty()) widget->setAccessibleName(q(def.accessibleName));
        if (def.zooms) {
            // The base size is read after applyLook, so it is the definition's pixel size when one
            // is set, and applyZoom scales from it.
            widget->setProperty(kBasePixels, widget->font().pixelSize());
            window->watchWheel(widget);
        }
    }
    setTabOrder(window, form);
    const std::string id = form.id;
    // Only keys bound before the window is built get a shortcut. The handler itself is looked up
    // on activation, so rebinding the same keys later takes effect.
    for (const auto& [key, handler] : keyHandlers) {
        if (key.first != id) continue;
        auto* shortcut = new QShortcut(QKeySequence(q(key.second), QKeySequence::PortableText), window);
        QObject::connect(shortcut, &QShortcut::activated, [id, keys = key.second] {
            auto it = keyHandlers.find({id, keys});
            if (it == keyHandlers.end()) return;
            auto handler = it->second;
            dispatch(id, handler);
        });
    }
    // The close box goes through closeWindow, so a Closing handler can keep the window open.
    window->onCloseBox = [id] { closeWindow(id); };
    window->onResized = [id] { raise(id, "", Event::Resized); };
    window->onZoomGesture = [id](int steps) { raise(id, "", Event::ZoomGesture, steps); };
    // A window built while zoomed starts at the current zoom; at 100 the base sizes already apply.
    if (zoomPercent != 100) applyZoom(window);
    return window;
}

// Null when the window or control is missing or the control is not a CategoryTree, so every tree
// function below checks for it.
CategoryTree* treeOf(const std::string& window, const std::string& tree) {
    return qobject_cast<CategoryTree*>(findControl(window, tree));
}

QAction* toolButton(const std::string& window, const std::string& toolbar, int button) {
    Window* w = findWindow(window);
    if (!w) return nullptr;
    const auto& buttons = w->toolButtons(toolbar);
    // Numbers count separators too. A negative or too large number gives null, and then every
    // button function does nothing.
    return button >= 0 && button < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(button)] : nullptr;
}

}  // namespace

// --- shared with the driver support --------------------------------------------

int zoomed(int pixels) {
    // Rounds to the nearest pixel: 13 pixels at 110% is 14.3, giving 14. At 100% the pixels come
    // back unchanged.
    return int(std::lround(pixels * zoomPercent / 100.0));
}

Window* findWindow(const std::string& window) {
    auto it = windows.find(window);
    // data() is null once the Window has been deleted, so a stale entry reads as a closed window.
    return it == windows.end() ? nullptr : it->second.data();
}

QWidget* findControl(const std::string& window, const std::string& control) {
    Window* w = findWindow(window);
    return w ? w->control(control) : nullptr;
}

// Returns a copy, so callers may close windows, and so erase entries from windows, while walking
// it. Deleted entries are left out.
std::vector<std::string> openWindowIds() {
    std::vector<std::string> ids;
    for (const auto& [id, w] : windows) {
        if (w) ids.push_back(id);
    }
    return ids;
}

void runMenuItem(const std::string& window, const std::string& menu, const std::string& item) {
    Window* w = findWindow(window);
    // Triggering runs the same connection as a user's choice, so the bound handler runs through
    // dispatch.
    if (QAction* action = w ? w->menuItem(menu, item) : nullptr) action->trigger();
}

void applyProgramLook() {
    // Fusion follows the palettes that applyLook and buildWindow set, so their colours show as
    // given.
    QApplication::setStyle(QStringLiteral("Fusion"));
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    // Qt's own dialogs, context menus and standard buttons speak Chinese too;
    // without the translations installed they stay in English.
    static QTranslator qtTexts;
    // The translator is static because installTranslator keeps only its address. A failed load
    // installs nothing.
    if (qtTexts.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(&qtTexts);
    }
}

// --- windows and events -----------------------------------------------------

void setHandlerScope(std::function<void(const std::string& window, const std::function<void()>& handler)> scope) {
    handlerScope = std::move(scope);
}

void registerForm(const FormDef& form) {
    // Registering the same id again replaces the definition; windows already built keep their
    // widgets.
    forms[form.id] = form;
}

// A binding to a name no registered form defines is a misspelt name, whose
// handler would never run: the program stops at once and names it.
void refuseUnknown(const std::string& what) {
    // The name goes to stderr before abort, which ends the process without unwinding.
    std::fprintf(stderr, "soravel: binding to an unknown %s\n", what.c_str());
    std::abort();
}

const FormDef& registeredForm(const std::string& window) {
    auto it = forms.find(window);
    // refuseUnknown never returns, so the end iterator is never dereferenced.
    if (it == forms.end()) refuseUnknown("window \"" + window + "\"");
    return it->second;
}

void bindEvent(const std::string& window, const std::string& control, Event event, std::function<void(int)> handler) {
    const FormDef& form = registeredForm(window);
    // An empty control name binds a window-level event and needs no control. Any other name must
    // be one of the form's controls.
    if (!control.empty() && std::none_of(form.controls.begin(), form.controls.end(),
                                         [&](const ControlDef& c) { return c.name == control; })) {
        refuseUnknown("control \"" + control + "\" of window \"" + window + "\"");
    }
    // A second binding for the same key replaces the first.
    handlers[{window, control, event}] = std::move(handler);
}

void bindMenu(const std::string& window, const std::string& menu, const std::string& item,
              std::function<void()> handler) {
    const FormDef& form = registeredForm(window);
    // The item must sit under a menu with exactly that title; an item with the same text in
    // another menu does not count.
    if (std::none_of(form.menus.begin(), form.menus.end(), [&](const MenuDef& m) {
            return m.title == menu && std::find(m.items.begin(), m.items.end(), item) != m.items.end();
        })) {
        refuseUnknown("menu item \"" + menu + "/" + item + "\" of window \"" + window + "\"");
    }
    menuHandlers[{window, menu, item}] = std::move(handler);
}

void bindKey(const std::string& window, const std::string& keys, std::function<void()> handler) {
    // Only the window is checked. The key text is parsed by Qt when the window is built.
    registeredForm(window);
    keyHandlers[{window, keys}] = std::move(handler);
}

void setMenuItemText(const std::string& window, const std::string& menu, const std::string& item,
                     const std::string& value) {
    Window* w = findWindow(window);
    // Does nothing when the window isn't open or has no such item; the other menu setters behave
    // the same way.
    if (QAction* action = w ? w->menuItem(menu, item) : nullptr) action->setText(q(value));
}

void setMenuItemDisabled(const std::string& window, const std::string& menu, const std::string& item, bool disabled) {
    Window* w = findWindow(window);
    if (QAction* action = w ? w->menuItem(menu, item) : nullptr) action->setEnabled(!disabled);
}

void loadWindow(const std::string& window, const std::string& parent) {
    if (ended) return;
    // Loading a window that is already open only brings it to the front, and Created is not raised
    // again.
    if (Window* open = findWindow(window)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto form = forms.find(window);
    // An unregistered form is ignored here, unlike at binding time.
    if (form == forms.end()) return;
    // The parent becomes the owner only if it is open now; otherwise the window is built without
    // one.
    Window* built = buildWindow(form->second, findWindow(parent));
    // The window is listed before Created is raised, so its handler can find the window and its
    // controls.
    windows[window] = built;
    // A window loaded without a parent becomes the main window and replaces any earlier one.
    if (parent.empty()) mainWindowId = window;
    raise(window, "", Event::Created);
    // The Created handler may close the window, load it anew or end the program. The window is
    // shown only if it is still the one built here and the program is still running.
    if (findWindow(window) == built && !ended) built->show();
}

void keepWindowOpen() {
    closeRefused = true;
}

void closeWindow(const std::string& window) {
    Window* w = findWindow(window);
    // The closing flag stops reentry: a second close during Closing or Destroyed, or from the main
    // window's loop, returns at once.
    if (!w || w->closing) return;
    // Cleared before Closing, so a refusal left over from an earlier close can't count.
    closeRefused = false;
    raise(window, "", Event::Closing);
    // std::exchange reads the refusal and clears it in one step. The close also stops if the
    // handler has closed or replaced the window itself.
    if (std::exchange(closeRefused, false) || findWindow(window) != w || w->closing) return;
    w->closing = true;
    const bool mainWindow = window == mainWindowId;
    if (mainWindow) {
        // Owned windows go first, each through its own Destroyed event.
        for (const std::string& other : openWindowIds()) {
            if (other != window) closeWindow(other);
        }
    }
    // Destroyed runs while the window is still listed, so its handler can still read the controls.
    raise(window, "", Event::Destroyed);
    windows.erase(window);
    w->hide();
    // Deletion is deferred to the event loop, since this call may be running inside one of the
    // window's own signals, such as its close box.
    w->deleteLater();
    // Closing the main window ends the program after the other windows have been through
    // closeWindow.
    if (mainWindow) endProgram();
}

bool isWindowOpen(const std::string& window) {
    return findWindow(window) != nullptr;
}

WindowPlacement windowPlacement(const std::string& window) {
    Window* w = findWindow(window);
    if (!w) return {};
    // Positions are the frame's, sizes the window's own, as move() and resize() take them.
    const QPoint frame = w->geometry().topLeft() - w->pos();
    // A maximized window reports its normal geometry, so placing it later restores it where it
    // was.
    const QRect normal = w->isMaximized() ? w->normalGeometry() : w->geometry();
    return {normal.left() - frame.x(), normal.top() - frame.y(), normal.width(), normal.height(), w->isMaximized()};
}

void placeWindow(const std::string& window, const WindowPlacement& placement) {
    Window* w = findWindow(window);
    if (!w) return;
    // Sizes below the window's minimum are raised to that minimum.
    QRect place(placement.left, placement.top, std::max(placement.width, w->minimumWidth()),
                std::max(placement.height, w->minimumHeight()));
    // The title bar must be within reach: some part of its top strip on a screen.
    const QRect titleBar(place.topLeft(), QSize(place.width(), 24));
    const QList<QScreen*> screens = QGuiApplication::screens();
    const bool reachable = std::any_of(screens.begin(), screens.end(), [&](QScreen* screen) {
        const QRect shared = screen->availableGeometry().intersected(titleBar);
        // A shared strip of at least 48 by 8 pixels on a screen's available area counts. A window
        // at left -2000 on a single screen starting at x 0 shares nothing and gets moved.
        return shared.width() >= 48 && shared.height() >= 8;
    });
    // Moves the window to the first screen's available top-left. With no screens, the place stays
    // as given.
    if (!reachable && !screens.isEmpty()) place.moveTopLeft(screens.first()->availableGeometry().topLeft());
    w->resize(place.size());
    w->move(place.topLeft());
    // Maximizing comes after resize and move, so the normal geometry is the placed one.
    if (placement.maximized) w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

void setZoom(int percent) {
    // There is no range check: the percentage is used as given, and windows loaded later take it
    // in buildWindow.
    zoomPercent = percent;
    for (const auto& [id, w] : windows) {
        if (w) applyZoom(w);
    }
}

int zoom() {
    return zoomPercent;
}

bool displayAvailable() {
    // Any one of these variables lets Qt find a platform; QT_QPA_PLATFORM also covers offscreen
    // runs.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int runMessageLoop(int argc, char** argv, const std::function<void()>& startup) {
    // Checked before QApplication is created, since creating it without a display fails. The
    // message is given in Chinese and in English.
    if (!displayAvailable()) {
        std::fputs(
            "没有找到图形显示，无法打开 Soravel 的窗口。\n"
            "No graphical display was found. Run Soravel on a virtual display: xvfb-run -a soravel\n",
            stderr);
        return 1;
    }
    QApplication application(argc, argv);
    applyProgramLook();
    // startup may already end the program, for example by closing its main window.
    startup();
    // QCoreApplication::exit has no effect before exec, so a program ended during startup returns
    // 0 instead of entering a loop that nothing would end.
    return ended ? 0 : QApplication::exec();
}

void endProgram() {
    // Set first, so dispatch and loadWindow stop at once, while the event loop ends only after the
    // current event returns.
    ended = true;
    QCoreApplication::exit(0);
}

bool programEnded() {
    return ended;
}

// --- controls -----------------------------------------------------------------

void setVisible(const std::string& window, const std::string& control, bool visible) {
    if (QWidget* widget = findControl(window, control)) widget->setVisible(visible);
}

bool isVisible(const std::string& window, const std::string& control) {
    QWidget* widget = findControl(window, control);
    // isHidden reports the control's own flag, so a control in a window that is not yet shown
    // still counts as visible.
    return widget && !widget->isHidden();
}

void setDisabled(const std::string& window, const std::string& control, bool disabled) {
    if (QWidget* widget = findControl(window, control)) widget->setEnabled(!disabled);
}

std::string text(const std::string& window, const std::string& control) {
    QWidget* widget = findControl(window, control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return memo->toPlainText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // A button without text, such as the search picture button, gives its accessible name.
        return (button->text().isEmpty() ? button->accessibleName() : button->text()).toStdString();
    }
    if (auto* w = qobject_cast<Window*>(widget)) return w->windowTitle().toStdString();
    // Unknown names and other kinds of widget give an empty string.
    return {};
}

void setText(const std::string& window, const std::string& control, const std::string& value) {
    QWidget* widget = findControl(window, control);
    const QString t = q(value);
    // Marks hold byte positions in the old text, so they are cleared before the text changes.
    if (widget && widget->property(kMarks).isValid()) highlightText(window, control, {});
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(t);
        // The cursor goes to the start so that a long text shows its beginning.
        edit->setCursorPosition(0);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        memo->setPlainText(t);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(t);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(t);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(t);
    } else if (auto* w = qobject_cast<Window*>(widget)) {
        w->setWindowTitle(t);
    }
}

void setFocus(const std::string& window, const std::string& control) {
    if (QWidget* widget = findControl(window, control)) widget->setFocus();
}

void pressButton(const std::string& window, const std::string& control) {
    auto* button = qobject_cast<QAbstractButton*>(findControl(window, control));
    // A hidden or disabled button is not clicked. A click raises Click just as a user's click
    // would.
    if (button && button->isVisible() && button->isEnabled()) button->click();
}

void moveControl(const std::string& window, const std::string& control, int left, int top, int width, int height) {
    if (QWidget* widget = findControl(window, control)) {
        widget->setProperty(kPlacedByProgram, true);
        widget->setGeometry(left, top, width, height);
    }
}

int controlHeight(const std::string& window, const std::string& control) {
    QWidget* widget = findControl(window, control);
    // Gives 0 when the window or control is missing.
    return widget ? widget->height() : 0;
}

void setReadOnly(const std::string& window, const std::string& control, bool readOnly) {
    QWidget* widget = findControl(window, control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setReadOnly(readOnly);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        memo->setReadOnly(readOnly);
        // Read-only, the text is still chosen and copied with the keys too.
        if (readOnly) memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
}

bool isReadOnly(const std::string& window, const std::string& control) {
    QWidget* widget = findControl(window, control);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->isReadOnly();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return memo->isReadOnly();
    // Any other kind of control reads as not read-only.
    return false;
}

void setMenuChecked(const std::string& window, const std::string& menu, const std::string& item, bool checked) {
    Window* w = findWindow(window);
    QAction* action = w ? w->menuItem(menu, item) : nullptr;
    if (!action) return;
    // The item is made checkable on first use, so it shows a check mark only after the program
    // sets one.
    action->setCheckable(true);
    action->setChecked(checked);
}

bool isChecked(const std::string& window, const std::string& checkBox) {
    auto* box = qobject_cast<QCheckBox*>(findControl(window, checkBox));
    // Also false when the control is missing or is not a check box.
    return box && box->isChecked();
}

void setChecked(const std::string& window, const std::string& checkBox, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(findControl(window, checkBox))) box->setChecked(checked);
}

void highlightText(const std::string& window, const std::string& control, const std::vector<TextSpan>& spans) {
    QWidget* widget = findControl(window, control);
    if (!widget) return;
    // The spans are byte positions in the control's current text.
    const std::string all = text(window, control);
    QTextCharFormat marker;
    marker.setBackground(QColor(255, 225, 90));
    QStringList marked;
    // Qt counts in UTF-16 units.
    const auto units = [&](size_t bytes) {
        // Converts the prefix up to a byte position: in 苹果汁, byte 3, where 果 starts, becomes unit
        // 1, and byte 6 becomes unit 2.
        return static_cast<int>(QString::fromStdString(all.substr(0, bytes)).size());
    };
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QList<QInputMethodEvent::Attribute> formats;
        for (const TextSpan& span : spans) {
            const int from = units(span.begin), to = units(span.begin + span.length);
            // Input method attributes are placed relative to the cursor, hence the subtraction.
            // The empty commit string leaves the text as it is.
            formats.append({QInputMethodEvent::TextFormat, from - edit->cursorPosition(), to - from, marker});
            marked << q(all.substr(span.begin, span.length));
        }
        // An empty span list sends no formats, which clears the earlier marks.
        QInputMethodEvent event(QString(), formats);
        QCoreApplication::sendEvent(edit, &event);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        QList<QTextEdit::ExtraSelection> selections;
        for (const TextSpan& span : spans) {
            QTextCursor cursor(memo->document());
            cursor.setPosition(units(span.begin));
            cursor.setPosition(units(span.begin + span.length), QTextCursor::KeepAnchor);
            // Extra selections draw the marks without moving the user's selection or cursor.
            selections.append({cursor, marker});
            marked << q(all.substr(span.begin, span.length));
        }
        memo->setExtraSelections(selections);
    }
    // Stores the marked texts for highlightedTexts. An empty list stores an invalid value, which
    // setText takes to mean there is nothing to clear.
    widget->setProperty(kMarks, spans.empty() ? QVariant() : QVariant(marked));
}

std::vector<std::string> highlightedTexts(const std::string& window, const std::string& control) {
    std::vector<std::string> out;
    if (QWidget* widget = findControl(window, control)) {
        for (const QString& t : widget->property(kMarks).toStringList()) out.push_back(t.toStdString());
    }
    return out;
}

void setRows(const std::string& window, const std::string& list, std::vector<std::vector<std::string>> rows) {
    if (auto* view = qobject_cast<ResultList*>(findControl(window, list))) view->rows().setRows(std::move(rows));
}

void setCompletions(const std::string& window, const std::string& edit, const std::vector<std::string>& texts) {
    auto* box = qobject_cast<QLineEdit*>(findControl(window, edit));
    if (!box) return;
    QCompleter* completer = box->completer();
    // The completer is made once, on the first call, with a string model owned by the edit box.
    if (!completer) {
        completer = new QCompleter(new QStringListModel(box), box);
        // The program chooses and orders what is offered.
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer->setMaxVisibleItems(20);
        box->setCompleter(completer);
        const std::string name = edit;
        // With box as the context, the connection ends when the box goes away. Choosing a text
        // raises CompletionChosen with that text's row.
        QObject::connect(
            completer, qOverload<const QModelIndex&>(&QCompleter::activated), box,
            [window, name](const QModelIndex& index) { raise(window, name, Event::CompletionChosen, index.row()); });
    }
    QStringList list;
    for (const auto& t : texts) list << q(t);
    static_cast<QStringListModel*>(completer->model())->setStringList(list);
    // An empty list hides any open popup; otherwise complete() opens the popup with the new texts.
    if (list.isEmpty()) {
        completer->popup()->hide();
    } else {
        completer->complete();
    }
}

std::vector<std::string> completions(const std::string& window, const std::string& edit) {
    std::vector<std::string> out;
    auto* box = qobject_cast<QLineEdit*>(findControl(window, edit));
    // Empty when the box has never been given completions.
    if (!box || !box->completer()) return out;
    for (const QString& t : static_cast<QStringListModel*>(box->completer()->model())->stringList())
        out.push_back(t.toStdString());
    return out;
}

// --- the tree -------------------------------------------------------------------

void clearItems(const std::string& window, const std::string& tree) {
    if (CategoryTree* t = treeOf(window, tree)) t->clearAll();
}

void reserveItems(const std::string& window, const std::string& tree, int count) {
    if (CategoryTree* t = treeOf(window, tree)) t->model().reserve(count);
}

int itemCount(const std::string& window, const std::string& tree) {
    CategoryTree* t = treeOf(window, tree);
    return t ? t->model().count() : 0;
}

int addItem(const std::string& window, const std::string& tree, int parent, const std::string& itemText, int image,
            int selectedImage, int number) {
    CategoryTree* t = treeOf(window, tree);
    // Gives -1 when the tree is missing; otherwise the model's add supplies the result.
    return t ? t->model().add(parent, itemText, image, selectedImage, number) : -1;
}

std::string itemText(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    // Items outside the model read as empty text here, and below as 0 data, parent -1 and no
    // children.
    return t && t->model().valid(item) ? std::string(t->model().text(item)) : std::string();
}

void setItemText(const std::string& window, const std::string& tree, int item, const std::string& value) {
    CategoryTree* t = treeOf(window, tree);
    if (!t || !t->model().valid(item)) return;
    t->model().setText(item, value);
}

int itemData(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    return t && t->model().valid(item) ? t->model().item(item).number : 0;
}

int parentItem(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    return t && t->model().valid(item) ? t->model().item(item).parent : -1;
}

int hasChildren(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    // Returns 1 or 0 rather than a bool.
    return t && t->model().valid(item) && t->model().hasChildItems(item) ? 1 : 0;
}

void expandItem(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    if (!t || !t->model().valid(item)) return;
    t->model().item(item).expanded = true;
    // The flag is kept in the model either way; the view expands at once only if the model is
    // flushed.
    if (t->model().isFlushed()) t->expand(t->model().indexOf(item));
}

bool isItemExpanded(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    return t && t->model().valid(item) && t->model().item(item).expanded;
}

int selectedItem(const std::string& window, const std::string& tree) {
    CategoryTree* t = treeOf(window, tree);
    return t ? t->selected() : -1;
}

void selectItem(const std::string& window, const std::string& tree, int item) {
    if (CategoryTree* t = treeOf(window, tree)) t->select(item);
}

void selectItemQuietly(const std::string& window, const std::string& tree, int item) {
    if (CategoryTree* t = treeOf(window, tree)) t->select(item, false);
}

// --- lists -------------------------------------------------------------------

void setListRows(const std::string& window, const std::string& list, const std::vector<ListRow>& rows) {
    auto* view = qobject_cast<QListWidget*>(findControl(window, list));
    if (!view) return;
    // Clearing first replaces every row. The first row becomes current, or no row when rows is
    // empty.
    view->clear();
    for (const ListRow& row : rows) {
        auto* item = new QListWidgetItem(q(row.text), view);
        // The greyed flag is kept in UserRole, and greyed rows are drawn in the disabled text
        // colour, but they stay selectable.
        item->setData(Qt::UserRole, row.greyed);
        if (row.greyed) item->setForeground(view->palette().color(QPalette::Disabled, QPalette::Text));
    }
    view->setCurrentRow(rows.empty() ? -1 : 0);
}

int chosenRow(const std::string& window, const std::string& list) {
    auto* view = qobject_cast<QListWidget*>(findControl(window, list));
    // Gives -1 when nothing is selected. With several rows selected, the first in selectedItems
    // counts.
    if (!view || view->selectedItems().isEmpty()) return -1;
    return view->row(view->selectedItems().first());
}

// --- toolbars and the status bar --------------------------------------------

namespace {

// Turns states on or off: 4 greys the button out, 1 shows it pressed (only the
// program presses a button; a click leaves its look alone).
void changeButtonState(QAction* action, int state, bool on) {
    if (!action) return;
    // state is a bit set, so one call can change both states.
    if (state & kButtonDisabled) action->setEnabled(!on);
    if (state & kButtonPressed) {
        action->setProperty("pressed", on);
        // The action is checkable only while pressed, so a user's click can't check a button that
        // is not pressed.
        if (on) action->setCheckable(true);
        action->setChecked(on);
        if (!on) action->setCheckable(false);
    }
}

}  // namespace

std::string buttonCaption(const std::string& window, const std::string& toolbar, int button) {
    QAction* action = toolButton(window, toolbar, button);
    return action ? action->text().toStdString() : std::string();
}

void setButtonState(const std::string& window, const std::string& toolbar, int button, int state) {
    changeButtonState(toolButton(window, toolbar, button), state, true);
}

void clearButtonState(const std::string& window, const std::string& toolbar, int button, int state) {
    changeButtonState(toolButton(window, toolbar, button), state, false);
}

bool buttonHasState(const std::string& window, const std::string& toolbar, int button, int state) {
    QAction* action = toolButton(window, toolbar, button);
    if (!action) return false;
    // Only a single state is tested; a combined value gives false.
    if (state == kButtonDisabled) return !action->isEnabled();
    if (state == kButtonPressed) return action->property("pressed").toBool();
    return false;
}

void setPartText(const std::string& window, const std::string& statusBar, int part, const std::string& value) {
    if (auto* bar = qobject_cast<StatusParts*>(findControl(window, statusBar))) bar->setPart(part, q(value));
}

}  // namespace soravel
