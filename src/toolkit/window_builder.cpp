/*
 * Makes a Window with a zero-margin vertical layout, an optional menu bar and a scroll area whose
 * content widget holds the form's controls. buildWindow walks form.controls in order: makeControl
 * creates each widget, and the loop parents it, places it at the form's geometry, styles it and
 * registers it under its name. Interactive controls report user actions through raise(window id,
 * control name, event, number), while menu items and bound keys call their own handlers. applyLook
 * stores a control's unzoomed letter size in the kBasePixels property, and applyZoom later
 * rescales from it, so that property must be set before any zoom pass.
 */
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "toolkit/chart_view.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/widgets.h"

// Builds a window's widgets from its form, and wires each to the events the
// program binds.
namespace soravel {

namespace {

QColor color(const Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// Text colour goes into three palette roles so labels (WindowText), input boxes (Text) and buttons
// (ButtonText) all take it. A font is set only when the form asks for a size, bold or a family;
// with bold alone the base is kLetterPixels.
void applyLook(QWidget* widget, const ControlDef& def) {
    if (def.textColor) {
        QPalette palette = widget->palette();
        palette.setColor(QPalette::WindowText, color(*def.textColor));
        palette.setColor(QPalette::Text, color(*def.textColor));
        palette.setColor(QPalette::ButtonText, color(*def.textColor));
        widget->setPalette(palette);
    }
    if (def.fontPixels || def.bold || !def.fontFamily.empty()) {
        // Letters of its own no longer follow the program's; the zoom scales them.
        const int pixels = def.fontPixels ? def.fontPixels : kLetterPixels;
        widget->setProperty(kBasePixels, pixels);
        QFont font = widget->font();
        // The second family in the list is the fallback for characters the form's family lacks.
        if (!def.fontFamily.empty()) font.setFamilies({q(def.fontFamily), QStringLiteral("Noto Serif CJK SC")});
        // Sized at the current zoom now, so applyZoom at the end of buildWindow finds it already
        // matching and skips it.
        font.setPixelSize(zoomed(pixels));
        font.setBold(def.bold);
        widget->setFont(font);
    }
}

// Down and Page Down in a one-line box, when it offers no completions, are
// the reader's way on to what lies below the box.
class DownKeysFilter : public QObject {
public:
    // Parented to the edit, so the filter is deleted with it; it keeps its own copies of the
    // window id and control name for raise.
    DownKeysFilter(QLineEdit* edit, std::string window, std::string control)
        : QObject(edit), window_(std::move(window)), control_(std::move(control)) {}

protected:
    // Always returns false, so the key still reaches the line edit. DownPressed is raised only
    // while no completer popup is showing, so Down inside an open popup moves through the
    // completions instead.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QCompleter* completer = static_cast<QLineEdit*>(object)->completer();
        if ((key == Qt::Key_Down || key == Qt::Key_PageDown) && !(completer && completer->popup()->isVisible())) {
            raise(window_, control_, Event::DownPressed);
        }
        return false;
    }

private:
    std::string window_, control_;
};

QWidget* makeControl(Window* window, const ControlDef& def, QWidget* parent) {
    // Copied out so each lambda below holds its own strings rather than referring back to def.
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
            // textEdited fires only for the reader's typing, not for setText, so the program's own
            // changes raise no TextEdited.
            QObject::connect(edit, &QLineEdit::textEdited, [id, name] { raise(id, name, Event::TextEdited); });
            QObject::connect(edit, &QLineEdit::returnPressed, [id, name] { raise(id, name, Event::Activated); });
            keepTypingKeys(edit);
            edit->installEventFilter(new DownKeysFilter(edit, id, name));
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
            // The caption becomes the accessible name even when the button shows only a picture,
            // so it is still named.
            button->setAccessibleName(q(def.caption));
            // A search button draws its caption into an icon; applyZoom rebuilds that icon at each
            // zoom.
            if (def.picture == "search") {
                button->setIcon(searchPicture(q(def.caption)));
                button->setIconSize(searchPictureSize());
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
            // One entry per def.buttons entry, separators included, so the index raised matches
            // the form's list: for [A, separator, B], B raises number 2.
            std::vector<QAction*> buttons;
            for (size_t i = 0; i < def.buttons.size(); ++i) {
                const ToolButton& b = def.buttons[i];
                QAction* action = b.separator ? bar->addSeparator() : bar->addAction(q(b.caption));
                if (!b.separator) {
                    action->setToolTip(q(b.tooltip));
                    if (b.tooltip.empty()) suppressToolTip(bar->widgetForAction(action));
                    const int number = static_cast<int>(i);
                    // Qt toggles a checkable action before emitting triggered. Resetting it from
                    // the "pressed" property undoes that toggle, so the checked state changes only
                    // when the program sets the property.
                    QObject::connect(action, &QAction::triggered, [id, name, number, action] {
                        action->setChecked(action->property("pressed").toBool());  // only the program presses
                        raise(id, name, Event::ToolbarClick, number);
                    });
                }
                buttons.push_back(action);
            }
            // The toolbar is registered here with its actions, which is why buildWindow skips
            // window->add for toolbars.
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
            // The address is only stored on the label; buildWindow keeps every hyperlink hidden.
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
            return new ResultList(
                parent, def.columns, [id, name](int row) { raise(id, name, Event::Activated, row); },
                [id, name](int row) { raise(id, name, Event::SelectionChanged, row); });
        case ControlKind::Browser: {
            auto* page = new PageView(parent);
            // Outside links always go to openAddress. Without an address, page links raise
            // Activated with the link's number; with one, the page loads that source and page
            // links raise nothing.
            page->onOutsideLink = openAddress;
            if (def.address.empty()) {
                page->onPageLink = [id, name](int link) { raise(id, name, Event::Activated, link); };
            } else {
                page->setSource(QUrl(q(def.address)));
            }
            return page;
        }
        case ControlKind::Splitter: {
            auto* handle = new SplitHandle(parent);
            // Shared by both lambdas, so each drag is measured from the split position recorded at
            // the press.
            auto pressedAt = std::make_shared<int>(0);
            handle->onPressed = [window, pressedAt] { *pressedAt = window->splitPosition(); };
            // A drag in screen pixels becomes form pixels. Pressed at 200 and dragged 150 at zoom
            // 150 gives 200 + 150*100/150 = 300, then clamped to 0..reach.
            handle->onDragged = [window, pressedAt, reach = def.reach](int pixels) {
                // The form's pixels, so the place holds at every zoom.
                window->setSplitPosition(std::clamp(*pressedAt + pixels * 100 / zoom(), 0, reach));
            };
            return handle;
        }
        case ControlKind::Chart:
            return new ChartView(parent);
        case ControlKind::List: {
            auto* list = new QListWidget(parent);
            QObject::connect(list, &QListWidget::itemActivated, [id, name, list](QListWidgetItem* item) {
                // Activation reports the item's row rather than the item.
                raise(id, name, Event::Activated, list->row(item));
            });
            // Qt reports -1 here when the list has no current row.
            QObject::connect(list, &QListWidget::currentRowChanged,
                             [id, name](int row) { raise(id, name, Event::SelectionChanged, row); });
            return list;
        }
    }
    // Kinds without a case get an empty widget, so the caller always receives a widget to place.
    return new QWidget(parent);
}

// Tab visits the form's listed controls in its order; the others take the
// focus only from a click.
void setTabOrder(Window* window, const FormDef& form) {
    // With no listed order, every focus policy and Qt's creation order stay as they are.
    if (form.tabOrder.empty()) return;
    for (const ControlDef& def : form.controls) {
        QWidget* widget = window->control(def.name);
        const bool listed = std::find(form.tabOrder.begin(), form.tabOrder.end(), def.name) != form.tabOrder.end();
        // Only widgets that accept Tab are lowered to click focus; widgets with no focus are left
        // alone.
        if (widget && !listed && (widget->focusPolicy() & Qt::TabFocus)) widget->setFocusPolicy(Qt::ClickFocus);
    }
    QWidget* previous = nullptr;
    for (const std::string& name : form.tabOrder) {
        QWidget* widget = window->control(name);
        // A name with no control is skipped without breaking the chain: [a, missing, b] links a
        // straight to b.
        if (!widget) continue;
        if (previous) QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

}  // namespace

// Gives the window's controls with letters of their own the zoom's letters,
// the window its least size and its controls their places at the zoom.
void applyZoom(Window* window) {
    // The menu bar learns its letters now, so the window makes room for its
    // new height before placing the content.
    if (auto* bar = window->findChild<QMenuBar*>()) {
        bar->setFont(QApplication::font());
        // Invalidating makes the layout take the bar's new height on the next pass.
        window->layout()->invalidate();
    }
    window->fitToZoom();
    for (const ControlDef& def : window->form().controls) {
        QWidget* widget = window->control(def.name);
        if (auto* page = qobject_cast<PageView*>(widget)) page->setZoom(zoom());
        if (auto* status = qobject_cast<StatusParts*>(widget)) status->fitToZoom();
        if (def.picture == "search") {
            auto* button = static_cast<QPushButton*>(widget);
            button->setIcon(searchPicture(q(def.caption)));
            button->setIconSize(searchPictureSize());
        }
        const QVariant base = widget->property(kBasePixels);
        // Widgets without a base size follow the application font; ones already at the zoomed size
        // are skipped to avoid a needless setFont.
        if (!base.isValid() || widget->font().pixelSize() == zoomed(base.toInt())) continue;
        QFont font = widget->font();
        font.setPixelSize(zoomed(base.toInt()));
        widget->setFont(font);
    }
    // Controls are placed only after fonts and icons have their zoomed sizes.
    window->rearrange();
}

// The window's controls, menus, tab order, key shortcuts and callbacks all exist before applyZoom,
// the last step, sizes and places them.
Window* buildWindow(const FormDef& form, QWidget* owner) {
    auto* window = new Window(form, owner);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!form.menus.empty()) {
        auto* bar = new QMenuBar(window);
        for (const MenuDef& menu : form.menus) {
            QString title = q(menu.title);
            // The access key is appended in parentheses with Qt's & marker: "Title" with key F
            // becomes "Title(&F)", and Alt+F opens the menu.
            if (menu.accessKey) title += QStringLiteral("(&%1)").arg(QChar(menu.accessKey));
            QMenu* m = bar->addMenu(title);
            for (const std::string& item : menu.items) {
                QAction* action = m->addAction(q(item));
                // Keys are looked up by the pair of menu title and item text.
                if (auto keys = form.menuKeys.find({menu.title, item}); keys != form.menuKeys.end()) {
                    QList<QKeySequence> sequences;
                    for (const std::string& k : keys->second) {
                        sequences.push_back(QKeySequence::fromString(q(k), QKeySequence::PortableText));
                    }
                    action->setShortcuts(sequences);
                    // WindowShortcut lets the keys work from anywhere inside this window.
                    action->setShortcutContext(Qt::WindowShortcut);
                    window->addAction(action);  // answers its keys while the menu is closed
                }
                const std::string id = form.id, title = menu.title;
                // Handlers are reached by window id, menu title and item text, so two items with
                // the same text in one menu reach the same handler.
                QObject::connect(action, &QAction::triggered, [id, title, item] { runMenuHandler(id, title, item); });
                window->addMenuItem(menu.title, item, action);
            }
        }
        layout->setMenuBar(bar);
        // F10 opens the first menu, as in other desktop programs.
        auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), window);
        QObject::connect(menuKey, &QShortcut::activated, bar, [bar] { bar->setActiveAction(bar->actions().value(0)); });
    }
    // A window smaller than its zoomed form scrolls its content.
    auto* area = new QScrollArea(window);
    area->setFrameShape(QFrame::NoFrame);
    // widgetResizable lets the content grow with the area when the window is larger than the form.
    area->setWidgetResizable(true);
    // Keeps the scroll area itself out of the Tab chain.
    area->setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget;
    area->setWidget(content);
    layout->addWidget(area, 1);
    window->setContent(content);
    if (form.background) {
        QPalette palette = window->palette();
        palette.setColor(QPalette::Window, color(*form.background));
        palette.setColor(QPalette::Button, color(*form.background));
        window->setPalette(palette);
        // Without this the content widget would not paint the form's background behind the
        // controls.
        content->setAutoFillBackground(true);
    }
    for (const ControlDef& def : form.controls) {
        // A parent is found only if it appears earlier in form.controls; a later or unknown name
        // falls back to the content widget.
        QWidget* parent = def.parent.empty() ? content : window->control(def.parent);
        if (!parent) parent = content;
        QWidget* widget = makeControl(window, def, parent);
        widget->setObjectName(q(def.name));
        // The form's own units; applyZoom, called last, gives the zoomed places.
        widget->setGeometry(def.left, def.top, def.width, def.height);
        applyLook(widget, def);
        // A label sized for a font with a shorter line than ours keeps the
        // middle of its line, where the letters are.
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            QFont letters = label->font();
            // The unzoomed size is used because def.height is in form units. For example, if a
            // 12-pixel font has a 17-pixel line in a label 14 high, the label centres vertically
            // instead of aligning to the top.
            letters.setPixelSize(widget->property(kBasePixels).isValid() ? widget->property(kBasePixels).toInt()
                                                                         : kLetterPixels);
            if (QFontMetrics(letters).height() > def.height) label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (def.kind != ControlKind::Toolbar) window->add(def.name, widget);
        // Hyperlinks are built but never shown.
        widget->setVisible(def.visible && def.kind != ControlKind::Hyperlink);
        if (!def.accessibleName.empty()) widget->setAccessibleName(q(def.accessibleName));
        if (def.zooms) window->watchWheel(widget);
    }
    setTabOrder(window, form);
    const std::string id = form.id;
    // Every key combination the program binds for this window id becomes a shortcut on the window.
    for (const std::string& keys : boundKeys(id)) {
        auto* shortcut = new QShortcut(QKeySequence(q(keys), QKeySequence::PortableText), window);
        QObject::connect(shortcut, &QShortcut::activated, [id, keys] { runKeyHandler(id, keys); });
    }
    window->onCloseBox = [id] { closeWindow(id); };
    // Window-wide events carry an empty control name.
    window->onResized = [id] { raise(id, "", Event::Resized); };
    window->onZoomGesture = [id](int steps) { raise(id, "", Event::ZoomGesture, steps); };
    // Runs last, so every control's base size and the menu bar already exist when fonts and places
    // are set.
    applyZoom(window);
    return window;
}

}  // namespace soravel
