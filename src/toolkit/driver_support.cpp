/*
 * Drives the program's windows from outside, as a user's hands would, on the offscreen platform.
 * Every call names a window by id and usually a control by name, looks them up through findWindow
 * and findControl, and on failure returns false with a message in `error`. startToolkit must run
 * before anything else, since every other call needs the QApplication it makes. settle then runs
 * the events a call has queued, so its effects show. The last part measures labels, buttons, edit
 * boxes, menu titles, toolbar buttons and status parts against the room they have, and names those
 * whose letters do not fit.
 */
#include "toolkit/driver_support.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <QToolBar>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/widgets.h"

namespace soravel::driver {

namespace {

// Tells an unknown window apart from an unknown control. Callers that need a particular kind set
// "is not a ..." only while `error` is still empty, so a failed lookup's message is the one
// reported.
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

// The screen file is named after the process id, so two drivers started at once do not share a
// file. It only needs to last through QApplication's constructor, which loads the platform, and is
// removed right after.
void startToolkit(int& argc, char** argv) {
    // One screen as large as a common laptop's, so that a window may grow and
    // be maximised beyond its smallest size.
    const std::string screen = (std::filesystem::temp_directory_path() /
                                ("soravel-screen-" + std::to_string(QCoreApplication::applicationPid()) + ".json"))
                                   .string();
    std::ofstream(screen) << R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                             R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    // Set before the application is made, because the platform is chosen when it starts.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.c_str());
    new QApplication(argc, argv);  // lives as long as the driver
    std::filesystem::remove(screen);
    applyProgramLook();
}

// The statics outlive the call because QApplication keeps references to argc and argv. Once an
// application exists, later calls do nothing.
void startToolkit() {
    static int argc = 1;
    static char name[] = "soravel";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) startToolkit(argc, argv);
}

// Runs only the events already queued; timers that fall due later are not waited for.
void settle() {
    QCoreApplication::processEvents();
}

// Goes through pressButton rather than the button's own click.
bool click(const std::string& window, const std::string& name, std::string& error) {
    auto* button = qobject_cast<QAbstractButton*>(control(window, name, error));
    if (!button) {
        if (error.empty()) error = name + " is not a button";
        return false;
    }
    pressButton(window, name);
    return true;
}

// `button` indexes the toolbar's action list, separators included. For example, with 5 actions,
// index 5 fails as out of range. A separator, a disabled action or a hidden toolbar is passed over
// but still reports success, as a user's click there would do nothing.
bool clickToolbar(const std::string& window, const std::string& toolbar, int button, std::string& error) {
    int count = 0;
    if (!toolButtonCount(window, toolbar, count, error)) return false;
    if (button < 0 || button >= count) {
        error = "index out of range";
        return false;
    }
    // toolButtonCount has already proved that the window and the toolbar exist.
    const auto& actions = findWindow(window)->toolButtons(toolbar);
    QAction* action = actions[static_cast<size_t>(button)];
    if (action->isEnabled() && !action->isSeparator() && findWindow(window)->toolbar(toolbar)->isVisible()) {
        action->trigger();
    }
    return true;
}

// A disabled item reports success without running, as a click on a greyed item does nothing; only
// an unknown item is an error.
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
    if (w->menuItem(menu, item)->isEnabled()) runMenuItem(window, menu, item);
    return true;
}

// The error names the window when it is missing, otherwise the menu item.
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

// `item` runs from -1 to count-1, and -1 clears the choice. For example, a list of 3 rows accepts
// -1, 0, 1 and 2, and 3 fails. A result list chooses its row through chooseResultRow, and a
// category tree through its selection model.
bool userSelect(const std::string& window, const std::string& name, int item, std::string& error) {
    QWidget* widget = control(window, name, error);
    if (auto* list = qobject_cast<QListWidget*>(widget)) {
        if (item < -1 || item >= list->count()) {
            error = "index out of range";
            return false;
        }
        list->setCurrentRow(item);
        return true;
    }
    if (auto* results = qobject_cast<ResultList*>(widget)) {
        if (item < -1 || item >= results->model()->rowCount()) {
            error = "index out of range";
            return false;
        }
        if (item < 0) {
            results->selectionModel()->clear();
        } else {
            chooseResultRow(window, name, item);
        }
        return true;
    }
    auto* view = qobject_cast<CategoryTree*>(widget);
    if (!view) {
        if (error.empty()) error = name + " is not a tree";
        return false;
    }
    // Synced before the range check, so count and indexOf are read after it.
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
        // Clearing goes through del so the box sees a deletion; on an already empty box there is
        // nothing to select, and inserting empty text changes nothing.
        if (text.empty() && edit->hasSelectedText()) {
            edit->del();
        } else {
            edit->insert(QString::fromStdString(text));
        }
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        // insertPlainText replaces the selection, so an empty text empties the box.
        memo->selectAll();
        memo->insertPlainText(QString::fromStdString(text));
    } else {
        if (error.empty()) error = name + " is not an edit box";
        return false;
    }
    return true;
}

// Clicks only when the state differs and the box is enabled, so its signals fire as for a user. A
// disabled box stays as it is, yet the call reports success.
bool check(const std::string& window, const std::string& name, bool checked, std::string& error) {
    auto* box = qobject_cast<QCheckBox*>(control(window, name, error));
    if (!box) {
        if (error.empty()) error = name + " is not a check box";
        return false;
    }
    if (box->isChecked() != checked && box->isEnabled()) box->click();
    return true;
}

// Focus and the current row are set first, then activated is emitted directly, as a double-click
// or Enter would emit it. Rows run from 0 to rowCount-1; -1 is refused.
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
    list->setFocus();
    list->setCurrentIndex(list->model()->index(row, 0));
    emit list->activated(list->currentIndex());
    return true;
}

// `index` counts the completer's current rows, those it offers for the text in the box. A box
// without a completer also reports "index out of range".
bool chooseCompletion(const std::string& window, const std::string& name, int index, std::string& error) {
    auto* edit = qobject_cast<QLineEdit*>(control(window, name, error));
    if (!edit) {
        if (error.empty()) error = name + " is not an edit box";
        return false;
    }
    QCompleter* completer = edit->completer();
    if (!completer || index < 0 || index >= completer->completionModel()->rowCount()) {
        error = "index out of range";
        return false;
    }
    emit completer->activated(completer->completionModel()->index(index, 0));
    return true;
}

// Keys are given in portable text such as "Ctrl+Shift+F", and every key in the sequence is sent.
// The sequence is refused when it is empty or its first key is unknown.
bool pressKeys(const std::string& window, const std::string& keys, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(keys), QKeySequence::PortableText);
    if (sequence.isEmpty() || sequence[0].key() == Qt::Key_unknown) {
        error = "unknown keys " + keys;
        return false;
    }
    // Shortcuts answer only in the active window, as under a user's hands.
    w->activateWindow();
    // activateWindow asks the platform, while setActiveWindow makes Qt treat the window as active
    // at once.
    QApplication::setActiveWindow(w);
    // An open drop-down list, such as an edit box's offered names, takes the
    // keys before the window does.
    QWidget* target = QApplication::activePopupWidget();
    // Falls back to the window itself when nothing in it holds focus.
    if (!target) target = w->focusWidget() ? w->focusWidget() : w;
    QTest::keySequence(target, sequence);
    return true;
}

bool giveFocus(const std::string& window, const std::string& name, std::string& error) {
    QWidget* widget = control(window, name, error);
    if (!widget) return false;
    findWindow(window)->activateWindow();
    QApplication::setActiveWindow(findWindow(window));
    // MouseFocusReason gives the control focus as a click on it would.
    widget->setFocus(Qt::MouseFocusReason);
    return true;
}

bool focusedControl(const std::string& window, std::string& name, std::string& error) {
    if (!findWindow(window)) {
        error = "unknown window " + window;
        return false;
    }
    // Qualified, because the unqualified name would find this namespace's function of the same
    // name.
    name = soravel::focusedControl(window);
    return true;
}

namespace {

Window* window(const std::string& id, std::string& error) {
    Window* w = findWindow(id);
    if (!w) error = "unknown window " + id;
    return w;
}

}  // namespace

// A maximised window first returns to its normal state, so the new size applies to it.
bool resizeWindow(const std::string& id, int width, int height, std::string& error) {
    Window* w = window(id, error);
    if (!w) return false;
    w->showNormal();
    w->resize(width, height);
    return true;
}

// Only a window whose smallest and largest sizes differ can be maximised.
bool maximizeWindow(const std::string& id, std::string& error) {
    Window* w = window(id, error);
    if (!w) return false;
    if (w->maximumSize() != w->minimumSize()) w->showMaximized();  // a window of fixed size has no such button
    return true;
}

// `modifiers` is "none" or portable text such as "Ctrl+Shift". It is parsed with "+A" appended,
// and accepted only when the key comes out as A: "Ctrl" gives Ctrl+A and so the Control modifier,
// while an unknown word fails. Each step is one DefaultDeltasPerStep of vertical angle, so 2 steps
// send 240; positive steps turn the wheel away from the user.
bool turnWheel(const std::string& id, const std::string& name, int steps, const std::string& modifiers,
               std::string& error) {
    QWidget* widget = control(id, name, error);
    if (!widget) return false;
    Qt::KeyboardModifiers held;
    if (modifiers != "none") {
        const QKeySequence keys =
            QKeySequence::fromString(QString::fromStdString(modifiers + "+A"), QKeySequence::PortableText);
        if (keys.isEmpty() || keys[0].key() != Qt::Key_A) {
            error = "unknown modifiers " + modifiers;
            return false;
        }
        held = keys[0].keyboardModifiers();
    }
    // A scroll area takes wheel events on its viewport, so the event goes there, at its centre.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) widget = area->viewport();
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, steps * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, held, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
    return true;
}

bool accessibleName(const std::string& id, const std::string& name, std::string& text, std::string& error) {
    QWidget* widget = control(id, name, error);
    if (!widget) return false;
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    // A control with no accessible interface gives an empty name, not an error.
    text = reader ? reader->text(QAccessible::Name).toStdString() : std::string();
    return true;
}

// `rows` is cleared first, so a failure leaves it empty. A result list gives every column's text
// with a false flag, a plain list gives one text with its UserRole value as the flag, and `chosen`
// is -1 when no row is current.
bool listRows(const std::string& id, const std::string& name, std::vector<ListRowShown>& rows, int& chosen,
              std::string& error) {
    QWidget* widget = control(id, name, error);
    rows.clear();
    if (auto* results = qobject_cast<ResultList*>(widget)) {
        const QAbstractItemModel* model = results->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            std::vector<std::string> texts;
            for (int column = 0; column < model->columnCount(); ++column)
                texts.push_back(model->index(row, column).data().toString().toStdString());
            rows.push_back({texts, false});
        }
        chosen = results->currentIndex().isValid() ? results->currentIndex().row() : -1;
        return true;
    }
    auto* list = qobject_cast<QListWidget*>(widget);
    if (!list) {
        if (error.empty()) error = name + " is not a list";
        return false;
    }
    for (int i = 0; i < list->count(); ++i) {
        rows.push_back({{list->item(i)->text().toStdString()}, list->item(i)->data(Qt::UserRole).toBool()});
    }
    chosen = chosenRow(id, name);
    return true;
}

namespace {

// Reports "is not a page" only when the lookup itself succeeded.
PageView* pageControl(const std::string& id, const std::string& name, std::string& error) {
    auto* page = qobject_cast<PageView*>(control(id, name, error));
    if (!page && error.empty()) error = name + " is not a page";
    return page;
}

}  // namespace

bool pageLinks(const std::string& window, const std::string& page, std::vector<PageLinkShown>& links,
               std::string& error) {
    PageView* view = pageControl(window, page, error);
    if (!view) return false;
    links.clear();
    // Each link is its text and its target, in the order the view gives them.
    for (const auto& [text, target] : view->links()) links.push_back({text.toStdString(), target.toStdString()});
    return true;
}

bool followPageLink(const std::string& window, const std::string& page, int link, std::string& error) {
    PageView* view = pageControl(window, page, error);
    if (!view) return false;
    const auto links = view->links();
    if (link < 0 || link >= static_cast<int>(links.size())) {
        error = "index out of range";
        return false;
    }
    // Emits anchorClicked with the link's target as the address, as a click on the link would.
    emit view->anchorClicked(QUrl(links[static_cast<size_t>(link)].second));
    return true;
}

bool pressCloseBox(const std::string& window, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    // close() sends a close event, so the window can refuse, as it could refuse a user's click on
    // the box.
    w->close();
    return true;
}

bool checkControl(const std::string& window, const std::string& name, std::string& error) {
    return control(window, name, error) != nullptr;
}

// An unknown control reports false.
bool isEnabled(const std::string& window, const std::string& name) {
    QWidget* widget = findControl(window, name);
    return widget && !widget->testAttribute(Qt::WA_Disabled);
}

Geometry geometry(const std::string& window, const std::string& name) {
    QWidget* widget = findControl(window, name);
    if (!widget) return {};
    // A top-level window uses its frame position; any other control uses its place in its parent.
    // An unknown control gives a default Geometry.
    const QRect r = widget->isWindow() ? QRect(widget->pos(), widget->size()) : widget->geometry();
    return {r.left(), r.top(), r.width(), r.height()};
}

bool toolButtonCount(const std::string& window, const std::string& toolbar, int& count, std::string& error) {
    // The name must first exist as a control, then be known to the window as a toolbar.
    if (!control(window, toolbar, error)) return false;
    if (!findWindow(window)->toolbar(toolbar)) {
        error = toolbar + " is not a toolbar";
        return false;
    }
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
    // Parts run from 0 to partCount-1.
    if (part < 0 || part >= bar->partCount()) {
        error = "index out of range";
        return false;
    }
    text = bar->part(part).toStdString();
    return true;
}

// False for an unknown control as well as for another kind.
bool isTree(const std::string& window, const std::string& name) {
    return qobject_cast<CategoryTree*>(findControl(window, name)) != nullptr;
}

bool isEditBox(const std::string& window, const std::string& name) {
    return qobject_cast<QLineEdit*>(findControl(window, name)) != nullptr;
}

bool screenshot(const std::string& window, const std::string& file, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    // grab renders the window's widgets into a picture, which is saved as PNG; a file that cannot
    // be written is an error.
    if (!w->grab().save(QString::fromStdString(file), "PNG")) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

std::vector<std::string> openWindows() {
    return openWindowIds();
}

// An empty id means that none of the open windows is active.
std::string activeWindow() {
    for (const std::string& id : openWindowIds()) {
        if (findWindow(id) == QApplication::activeWindow()) return id;
    }
    return {};
}

// --- letters and clipping ----------------------------------------------------------

namespace {

// Where a line's letters leave ink when drawn in `area` with the flags: the
// space around the ink (a full-width colon's right half, the line's
// leading) may fall outside the area without cutting a letter.
QRect lineInk(const QFontMetrics& metrics, const QRect& area, const QString& text, int flags) {
    // The tight rectangle is measured from the baseline, so it is moved to the line's top plus the
    // ascent. For example, with the line's top at 10, an ascent of 12 and an ink top of -9, the
    // ink starts at 13.
    const QRect line = metrics.boundingRect(area, flags, text);
    return metrics.tightBoundingRect(text).translated(line.left(), line.top() + metrics.ascent());
}

// Whether `text` drawn in `area` with the flags needs more room than it has.
bool overflows(const QFontMetrics& metrics, const QRect& area, const QString& text, int flags = 0) {
    // Empty text never overflows. Wrapped or multi-line text is judged by its whole bounding box,
    // leading included; a single line is judged only by its ink.
    if (text.isEmpty()) return false;
    if ((flags & Qt::TextWordWrap) || text.contains('\n')) {
        const QRect needed = metrics.boundingRect(area, flags, text);
        return needed.width() > area.width() || needed.height() > area.height();
    }
    return !area.contains(lineInk(metrics, area, text, flags));
}

// Labels that show a picture are skipped. Rich text is laid out in a document with the label's
// font, no margin and the area's width when it wraps; one pixel of slack absorbs the rounding of
// the document's fractional size.
bool labelClipped(const QLabel& label) {
    if (label.text().isEmpty() || !label.pixmap().isNull()) return false;
    const QRect area = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    if (Qt::mightBeRichText(label.text()) && label.textFormat() != Qt::PlainText) {
        QTextDocument page;
        page.setDefaultFont(label.font());
        page.setDocumentMargin(0);
        page.setHtml(label.text());
        if (label.wordWrap()) page.setTextWidth(area.width());
        return page.size().width() > area.width() + 1 || page.size().height() > area.height() + 1;
    }
    return overflows(label.fontMetrics(), area, label.text(),
                     int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0));
}

// A picture button is measured in bold against its whole rectangle, any other button against the
// style's content rectangle for a push button or a check box. The '&' mnemonic markers are removed
// before measuring.
bool buttonClipped(QAbstractButton& button) {
    if (auto* picture = qobject_cast<PictureButton*>(&button)) {
        // Bold while the pointer is over it.
        QFont bold = picture->font();
        bold.setBold(true);
        return overflows(QFontMetrics(bold), picture->rect(), picture->text(), Qt::AlignCenter);
    }
    QStyleOptionButton look;
    look.initFrom(&button);
    look.text = button.text();
    look.icon = button.icon();
    look.iconSize = button.iconSize();
    const bool check = qobject_cast<QCheckBox*>(&button);
    const QRect area = button.style()->subElementRect(
        check ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &look, &button);
    return overflows(button.fontMetrics(), area, QString(button.text()).remove('&'), Qt::AlignCenter);
}

// A one-line box's text scrolls sideways; its letters must fit its height
// within its frame.
bool lineEditClipped(const QLineEdit& edit) {
    // Only the height is checked, inside the frame; an empty box is measured with one tall letter,
    // so it is checked as well.
    const int frame = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit) : 0;
    const QRect area = edit.rect().adjusted(frame, frame, -frame, -frame);
    const QString letters = edit.text().isEmpty() ? QStringLiteral("国") : edit.text();
    const QRect ink = lineInk(edit.fontMetrics(), area, letters, Qt::AlignLeft | Qt::AlignVCenter);
    return ink.top() < area.top() || ink.bottom() > area.bottom();
}

// Toolbar parts are named "bar/text" and status parts "bar/index", such as "status/0". A toolbar
// action that shows text counts as clipped when it has no visible button or when its button's text
// does not fit.
void addClippedParts(const std::string& name, QWidget* widget, std::vector<std::string>& names) {
    if (auto* bar = qobject_cast<QToolBar*>(widget)) {
        for (QAction* action : bar->actions()) {
            if (action->isSeparator() || action->text().isEmpty() || !action->isVisible()) continue;
            auto* button = qobject_cast<QAbstractButton*>(bar->widgetForAction(action));
            // A button the bar has no room for is out of sight, behind its extension.
            if (!button || !button->isVisible() || buttonClipped(*button))
                names.push_back(name + "/" + action->text().toStdString());
        }
    } else if (auto* status = qobject_cast<StatusParts*>(widget)) {
        for (int i = 0; i < status->partCount(); ++i) {
            if (labelClipped(*status->label(i))) names.push_back(name + "/" + std::to_string(i));
        }
    }
}

}  // namespace

// "menu" names the menu bar rather than a control. pixelSize gives -1 for a font whose size was
// set in points.
bool fontPixels(const std::string& window, const std::string& name, int& pixels, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    if (name == "menu") {
        auto* bar = w->findChild<QMenuBar*>();
        if (!bar) {
            error = "no menu in " + window;
            return false;
        }
        pixels = bar->font().pixelSize();
        return true;
    }
    QWidget* widget = control(window, name, error);
    if (!widget) return false;
    // A page's letters are its document's.
    auto* page = qobject_cast<QTextBrowser*>(widget);
    pixels = page ? page->document()->defaultFont().pixelSize() : widget->font().pixelSize();
    return true;
}

// A menu title counts as clipped when the bar answers a different action at its centre, when its
// place leaves the bar, or when the place is narrower than the title's text.
bool clippedTexts(const std::string& window, std::vector<std::string>& names, std::string& error) {
    Window* w = findWindow(window);
    if (!w) {
        error = "unknown window " + window;
        return false;
    }
    if (auto* bar = w->findChild<QMenuBar*>()) {
        for (QAction* action : bar->actions()) {
            const QRect place = bar->actionGeometry(action);
            const int needed = bar->fontMetrics().horizontalAdvance(QString(action->text()).remove('&'));
            // A title the bar has no room for is out of sight, behind its extension.
            if (bar->actionAt(place.center()) != action || !bar->rect().contains(place) || place.width() < needed)
                names.push_back("menu/" + QString(action->text()).remove('&').toStdString());
        }
    }
    // Controls are visited in the form's order, so names are reported in that order; hidden ones
    // are skipped.
    for (const ControlDef& def : w->form().controls) {
        QWidget* widget = w->control(def.name);
        if (!widget || !widget->isVisibleTo(w)) continue;
        bool clipped = false;
        if (auto* label = qobject_cast<QLabel*>(widget)) clipped = labelClipped(*label);
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) clipped = buttonClipped(*button);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) clipped = lineEditClipped(*edit);
        // For example, an 80-pixel title in a 90-pixel box needs 91 and is reported.
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            // The caption starts 9 pixels in, on a gap in the frame's line.
            clipped = group->fontMetrics().horizontalAdvance(group->title()) + 11 > group->width();
        }
        // A control reaching out of the control that holds it is cut off there;
        // a pixel is the rounding of the zoom's scale.
        const QWidget* holder = def.parent.empty() ? nullptr : w->control(def.parent);
        // With one pixel of slack on each side, a child at x = -1 passes and one at x = -2 is
        // reported.
        if (holder && !holder->rect().adjusted(-1, -1, 1, 1).contains(widget->geometry())) clipped = true;
        if (clipped) names.push_back(def.name);
        addClippedParts(def.name, widget, names);
    }
    return true;
}

}  // namespace soravel::driver
