/*
 * Works the program's windows through their Qt widgets, found by window and control name, the way
 * a reader's mouse and keys would: startToolkit must run first, building the application on the
 * offscreen platform, and settle then runs the events that calls have queued. Each call looks up
 * its window and control, and on an unknown name, wrong kind of control or index out of range it
 * returns false with the reason in `error`. A control that is found but hidden or disabled is left
 * alone and the call still returns true. Queries such as menuItemState, focusedControl, statusPart
 * and geometry read state without changing it.
 */
#include "platform/driver_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolBar>

#include "platform/toolkit.h"
#include "platform/toolkit_internal.h"
#include "platform/widgets.h"

namespace soravel::driver {

namespace {

// The window is checked first so that `error` names whichever lookup failed. A control that exists
// but is of the wrong kind leaves `error` empty after the callers' cast, which is how each caller
// knows to write its own "is not a …" message.
QWidget* control(const std::string& window, const std::string& name, std::string& error) {
    if (!findWindow(window)) {
        error = "unknown window " + window;
        return nullptr;
    }
    QWidget* widget = findControl(window, name);
    if (!widget) error = "unknown control " + name;
    return widget;
}

}  // namespace

void startToolkit(int& argc, char** argv) {
    // This must be set before the QApplication is built, because the platform plugin is chosen
    // when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);  // lives as long as the driver
    applyProgramLook();
}

void settle() {
    QCoreApplication::processEvents();
}

bool click(const std::string& window, const std::string& name, std::string& error) {
    auto* button = qobject_cast<QAbstractButton*>(control(window, name, error));
    if (!button) {
        if (error.empty()) error = name + " is not a button";
        return false;
    }
    // A hidden or disabled button is not clicked, yet the call still succeeds.
    if (button->isVisible() && button->isEnabled()) button->click();  // as under a user's mouse
    return true;
}

bool clickToolbar(const std::string& window, const std::string& toolbar, int button, std::string& error) {
    int count = 0;
    if (!toolButtonCount(window, toolbar, count, error)) return false;
    // The index counts every action of the toolbar, separators included, so an index that lands on
    // a separator succeeds with nothing triggered.
    if (button < 0 || button >= count) {
        error = "index out of range";
        return false;
    }
    const auto& actions = findWindow(window)->toolButtons(toolbar);
    QAction* action = actions[static_cast<size_t>(button)];
    if (action->isEnabled() && !action->isSeparator() && findWindow(window)->toolbar(toolbar)->isVisible()) {
        action->trigger();
    }
    return true;
}

bool clickMenu(const std::string& window, const std::string& menu, const std::string& item, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    if (!w->menuItem(menu, item)) {
        error = "unknown menu item " + menu + " " + item;
        return false;
    }
    // The item runs through runMenuItem only when it is enabled, so a disabled item is a quiet
    // success.
    if (w->menuItem(menu, item)->isEnabled()) runMenuItem(window, menu, item);
    return true;
}

bool menuItemState(const std::string& window, const std::string& menu, const std::string& item, std::string& text,
                   bool& enabled, std::string& error) {
    Window* w = findWindow(window);
    QAction* action = w ? w->menuItem(menu, item) : nullptr;
    if (!action) {
        error = w ? "unknown menu item " + menu + " " + item : "unknown window " + window;
        return false;
    }
    text = action->text().toStdString();
    enabled = action->isEnabled();
    return true;
}

bool userSelect(const std::string& window, const std::string& tree, int item, std::string& error) {
    auto* view = qobject_cast<CategoryTree*>(control(window, tree, error));
    if (!view) {
        if (error.empty()) error = tree + " is not a tree";
        return false;
    }
    // The tree is synced before the range check so that the count reflects the current model. Item
    // -1 clears the selection, so with three items the valid range is -1 to 2.
    view->sync();
    if (item < -1 || item >= view->model().count()) {
        error = "index out of range";
        return false;
    }
    if (item < 0) {
        view->selectionModel()->clear();
    } else {
        view->selectionModel()->setCurrentIndex(view->model().indexOf(item), QItemSelectionModel::ClearAndSelect);
    }
    return true;
}

bool type(const std::string& window, const std::string& name, const std::string& text, std::string& error) {
    QWidget* widget = control(window, name, error);
    // Typed over whatever the box held, so the box can undo it.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        // As typed over the whole text: the box reports an edit, as to a reader's keys.
        edit->selectAll();
        // The whole text is selected first, so an empty `text` deletes it. On a box that is
        // already empty nothing is selected, and the empty insert leaves the box as it was.
        if (text.empty() && edit->hasSelectedText()) {
            edit->del();
        } else {
            edit->insert(QString::fromStdString(text));
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        // Selecting everything first makes the insert replace the memo's whole text.
        memo->selectAll();
        memo->insertPlainText(QString::fromStdString(text));
    } else {
        if (error.empty()) error = name + " is not an edit box";
        return false;
    }
    return true;
}

bool check(const std::string& window, const std::string& name, bool checked, std::string& error) {
    auto* box = qobject_cast<QCheckBox*>(control(window, name, error));
    if (!box) {
        if (error.empty()) error = name + " is not a check box";
        return false;
    }
    // The box is clicked only when its state differs, so its toggle handlers run once, as under a
    // reader's click. A disabled box keeps its state and the call still returns true.
    if (box->isChecked() != checked && box->isEnabled()) box->click();
    return true;
}

bool activateRow(const std::string& window, const std::string& name, int row, std::string& error) {
    auto* list = qobject_cast<ResultList*>(control(window, name, error));
    if (!list) {
        if (error.empty()) error = name + " is not a result list";
        return false;
    }
    if (row < 0 || row >= list->model()->rowCount()) {
        error = "index out of range";
        return false;
    }
    // The row is made current and then activated is emitted directly, so the list's connected
    // handlers run for that row.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(row, 0));
    emit list->activated(list->currentIndex());
    return true;
}

bool chooseCompletion(const std::string& window, const std::string& name, int index, std::string& error) {
    auto* edit = qobject_cast<QLineEdit*>(control(window, name, error));
    if (!edit) {
        if (error.empty()) error = name + " is not an edit box";
        return false;
    }
    QCompleter* completer = edit->completer();
    // The completion model holds only the completions that match the box's current prefix, so
    // `index` counts within that filtered list.
    if (!completer || index < 0 || index >= completer->completionModel()->rowCount()) {
        error = "index out of range";
        return false;
    }
    emit completer->activated(completer->completionModel()->index(index, 0));
    return true;
}

bool pressKeys(const std::string& window, const std::string& keys, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    // A string Qt cannot parse gives an empty sequence or an unknown first key, and both are
    // refused.
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown) {
        error = "unknown keys " + keys;
        return false;
    }
    // Shortcuts answer only in the active window, as under a user's hands.
    w->activateWindow();
    QApplication::setActiveWindow(w);
    // The keys go to the focused widget, or to the window itself when nothing has focus.
    QWidget* target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keySequence(target, sequence);
    return true;
}

bool giveFocus(const std::string& window, const std::string& name, std::string& error) {
    QWidget* widget = control(window, name, error);
    if (!widget) return false;
    findWindow(window)->activateWindow();
    QApplication::setActiveWindow(findWindow(window));
    // Focus is given with the reason a click would give.
    widget->setFocus(Qt::MouseFocusReason);
    return true;
}

bool focusedControl(const std::string& window, std::string& name, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    // A control's parts (a spin box's line edit, a view's viewport) answer
    // for the control that owns them.
    for (QWidget* widget = w->focusWidget(); widget && widget != w; widget = widget->parentWidget()) {
        // The walk climbs from the focused widget toward the window and stops at the first widget
        // registered under its own object name. When none is found, `name` is left empty and the
        // call still succeeds.
        if (!widget->objectName().isEmpty() && findControl(window, widget->objectName().toStdString()) == widget) {
            name = widget->objectName().toStdString();
            return true;
        }
    }
    name.clear();
    return true;
}

bool pressCloseBox(const std::string& window, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    // This goes through the window's close handling, just as the title bar's close box does.
    w->close();
    return true;
}

bool checkControl(const std::string& window, const std::string& name, std::string& error) {
    return control(window, name, error) != nullptr;
}

bool isEnabled(const std::string& window, const std::string& name) {
    QWidget* widget = findControl(window, name);
    return widget && !widget->testAttribute(Qt::WA_Disabled);
}

Geometry geometry(const std::string& window, const std::string& name) {
    QWidget* widget = findControl(window, name);
    if (!widget) return {};
    // A top-level window reports its position and size on screen, while a child reports its
    // geometry within its parent. An unknown control gives a value-initialised Geometry.
    const QRect r = widget->isWindow() ? QRect(widget->pos(), widget->size()) : widget->geometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

bool toolButtonCount(const std::string& window, const std::string& toolbar, int& count, std::string& error) {
    if (!control(window, toolbar, error)) return false;
    if (!findWindow(window)->toolbar(toolbar)) {
        error = toolbar + " is not a toolbar";
        return false;
    }
    // The count includes separators, matching the indices that clickToolbar accepts.
    count = static_cast<int>(findWindow(window)->toolButtons(toolbar).size());
    return true;
}

bool statusPart(const std::string& window, const std::string& statusBar, int part, std::string& text,
                std::string& error) {
    auto* bar = qobject_cast<StatusParts*>(control(window, statusBar, error));
    if (!bar) {
        if (error.empty()) error = statusBar + " is not a status bar";
        return false;
    }
    if (part < 0 || part >= bar->partCount()) {
        error = "index out of range";
        return false;
    }
    text = bar->part(part).toStdString();
    return true;
}

bool isTree(const std::string& window, const std::string& name) {
    return qobject_cast<CategoryTree*>(findControl(window, name)) != nullptr;
}

bool screenshot(const std::string& window, const std::string& file, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    // The window is rendered to a pixmap without being shown and then saved as PNG. A failed write
    // is reported with the file's name.
    if (!w->grab().save(QString::fromStdString(file), "PNG")) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

std::vector<std::string> openWindows() {
    return openWindowIds();
}

}  // namespace soravel::driver
