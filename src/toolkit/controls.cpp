/*
 * Carries out the program's operations on controls, each named by window and control and found
 * through findControl, findWindow or a window's toolbar list. Each operation casts the widget to
 * the kinds it supports and otherwise does nothing, or answers empty, false, 0 or -1, when the
 * name finds nothing of a fitting kind. Edit-box marks are kept twice: drawn as formats or extra
 * selections, and stored as their texts in a widget property, which setText clears and
 * highlightedTexts reads. The tree operations pass through to CategoryTree and its TreeModel. A
 * completion list is created once per edit box and refilled on each later call.
 */
#include <QCheckBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTimer>
#include <cmath>

#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/widgets.h"

// The operations on controls: texts, states, the tree, lists, toolbars and the
// status bar.
namespace soravel {

namespace {

// The property holding an edit box's marked parts.
constexpr const char* kMarks = "soravelMarks";

// Null when the name finds no control, or one that is not a CategoryTree.
CategoryTree* treeOf(const std::string& window, const std::string& tree) {
    return qobject_cast<CategoryTree*>(findControl(window, tree));
}

QAction* toolButton(const std::string& window, const std::string& toolbar, int button) {
    Window* w = findWindow(window);
    if (!w) return nullptr;
    const auto& buttons = w->toolButtons(toolbar);
    // A button number outside the toolbar's list gives null, which every caller here treats as no
    // button.
    return button >= 0 && button < static_cast<int>(buttons.size()) ? buttons[static_cast<size_t>(button)] : nullptr;
}

}  // namespace

// --- controls -----------------------------------------------------------------

void setVisible(const std::string& window, const std::string& control, bool visible) {
    // An unknown control is ignored, as in the other setters below.
    if (QWidget* widget = findControl(window, control)) widget->setVisible(visible);
}

bool isVisible(const std::string& window, const std::string& control) {
    QWidget* widget = findControl(window, control);
    // isHidden reports only whether the control itself was hidden, so a control counts as visible
    // even while its window is not shown.
    return widget && !widget->isHidden();
}

void setDisabled(const std::string& window, const std::string& control, bool disabled) {
    if (QWidget* widget = findControl(window, control)) widget->setEnabled(!disabled);
}

std::string text(const std::string& window, const std::string& control) {
    QWidget* widget = findControl(window, control);
    // Kinds are tried in this order; a button with empty text answers its accessible name, and a
    // window answers its title.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text().toStdString();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) return memo->toPlainText().toStdString();
    if (auto* page = qobject_cast<QTextEdit*>(widget)) return page->toPlainText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(widget)) return label->text().toStdString();
    if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return (button->text().isEmpty() ? button->accessibleName() : button->text()).toStdString();
    }
    if (auto* w = qobject_cast<Window*>(widget)) return w->windowTitle().toStdString();
    return {};
}

void setText(const std::string& window, const std::string& control, const std::string& value) {
    QWidget* widget = findControl(window, control);
    const QString t = q(value);
    // Marks belong to the old text, so they are cleared first; a set property is what shows that
    // marks are present.
    if (widget && widget->property(kMarks).isValid()) highlightText(window, control, {});
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(t);
        // The cursor goes to the start, so a text longer than the box shows its beginning.
        edit->setCursorPosition(0);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        // Emptying an empty box would only lay out its page again.
        if (!t.isEmpty() || !memo->document()->isEmpty()) memo->setPlainText(t);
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

void setTextFor(const std::string& window, const std::string& control, const std::string& value, int milliseconds) {
    setText(window, control, value);
    // The guarded pointer is also the timer's context, so if the control is destroyed first the
    // timer never fires.
    QPointer<QWidget> widget = findControl(window, control);
    QTimer::singleShot(milliseconds, widget, [window, control, value, widget] {
        // The text is emptied only if it is still the one set here, so a newer text survives; e.g.
        // "Saved" for 3000 ms, replaced after 1000 ms, is not cleared at 3000 ms.
        if (widget && text(window, control) == value) setText(window, control, "");
    });
}

void setPageHtml(const std::string& window, const std::string& control, const std::string& html) {
    // Only a PageView shows HTML; other controls ignore it.
    if (auto* page = qobject_cast<PageView*>(findControl(window, control))) page->showHtml(q(html));
}

void setFocus(const std::string& window, const std::string& control) {
    if (QWidget* widget = findControl(window, control)) widget->setFocus();
}

std::string focusedControl(const std::string& window) {
    Window* w = findWindow(window);
    // A control's parts (a spin box's line edit, a view's viewport) answer
    // for the control that owns them.
    for (QWidget* widget = w ? w->focusWidget() : nullptr; widget && widget != w; widget = widget->parentWidget()) {
        const std::string name = widget->objectName().toStdString();
        if (!name.empty() && findControl(window, name) == widget) return name;
    }
    return {};
}

void pressButton(const std::string& window, const std::string& control) {
    auto* button = qobject_cast<QAbstractButton*>(findControl(window, control));
    // Only a shown and enabled button is clicked, so the program presses only what the user could.
    if (button && button->isVisible() && button->isEnabled()) button->click();
}

void moveControl(const std::string& window, const std::string& control, int left, int top, int width, int height) {
    if (QWidget* widget = findControl(window, control)) {
        widget->setProperty(kPlacedByProgram, true);
        // Both edges are scaled, so controls that touch keep touching.
        widget->setGeometry(zoomed(left), zoomed(top), zoomed(left + width) - zoomed(left),
                            zoomed(top + height) - zoomed(top));
    }
}

int controlHeight(const std::string& window, const std::string& control) {
    QWidget* widget = findControl(window, control);
    // Converts back to unzoomed units, treating zoom() as a percentage: 150 pixels at zoom 150
    // give 100.
    return widget ? int(std::lround(widget->height() * 100.0 / zoom())) : 0;
}

int controlWidth(const std::string& window, const std::string& control) {
    QWidget* widget = findControl(window, control);
    return widget ? int(std::lround(widget->width() * 100.0 / zoom())) : 0;
}

void setReadOnly(const std::string& window, const std::string& control, bool readOnly) {
    QWidget* widget = findControl(window, control);
    // Line edits and plain text boxes can be made read-only; other controls are left as they are.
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
    // Controls that cannot be read-only answer false.
    return false;
}

void setMenuChecked(const std::string& window, const std::string& menu, const std::string& item, bool checked) {
    Window* w = findWindow(window);
    QAction* action = w ? w->menuItem(menu, item) : nullptr;
    if (!action) return;
    // An action that is not checkable ignores setChecked, so it is made checkable first.
    action->setCheckable(true);
    action->setChecked(checked);
}

bool isChecked(const std::string& window, const std::string& checkBox) {
    auto* box = qobject_cast<QCheckBox*>(findControl(window, checkBox));
    // Only check boxes have a checked state here; any other control answers false.
    return box && box->isChecked();
}

void setChecked(const std::string& window, const std::string& checkBox, bool checked) {
    if (auto* box = qobject_cast<QCheckBox*>(findControl(window, checkBox))) box->setChecked(checked);
}

void highlightText(const std::string& window, const std::string& control, const std::vector<TextSpan>& spans) {
    QWidget* widget = findControl(window, control);
    if (!widget) return;
    const std::string all = text(window, control);
    QTextCharFormat marker;
    marker.setBackground(QColor(255, 225, 90));
    QStringList marked;
    // Qt counts in UTF-16 units.
    const auto units = [&](size_t bytes) {
        // Turns a byte offset in the UTF-8 text into Qt's count by decoding the bytes before it:
        // in "菠菜 soup", byte 7 is position 3.
        return static_cast<int>(QString::fromStdString(all.substr(0, bytes)).size());
    };
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QList<QInputMethodEvent::Attribute> formats;
        for (const TextSpan& span : spans) {
            const int from = units(span.begin), to = units(span.begin + span.length);
            // A line edit takes formats through an input-method event, whose attribute starts
            // count from the cursor position, hence the subtraction; the empty preedit string
            // leaves the text unchanged.
            formats.append({QInputMethodEvent::TextFormat, from - edit->cursorPosition(), to - from, marker});
            marked << q(all.substr(span.begin, span.length));
        }
        // Sent with no spans, the event carries no formats and removes those of an earlier call.
        QInputMethodEvent event(QString(), formats);
        QCoreApplication::sendEvent(edit, &event);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
        QList<QTextEdit::ExtraSelection> selections;
        for (const TextSpan& span : spans) {
            QTextCursor cursor(memo->document());
            cursor.setPosition(units(span.begin));
            cursor.setPosition(units(span.begin + span.length), QTextCursor::KeepAnchor);
            selections.append({cursor, marker});
            marked << q(all.substr(span.begin, span.length));
        }
        // Replaces any earlier marks; an empty list removes them all.
        memo->setExtraSelections(selections);
    }
    // No spans leaves the property unset, which is how setText knows that no marks need clearing.
    widget->setProperty(kMarks, spans.empty() ? QVariant() : QVariant(marked));
}

std::vector<std::string> highlightedTexts(const std::string& window, const std::string& control) {
    std::vector<std::string> out;
    if (QWidget* widget = findControl(window, control)) {
        // An unset property gives an empty list.
        for (const QString& t : widget->property(kMarks).toStringList()) out.push_back(t.toStdString());
    }
    return out;
}

void setRows(const std::string& window, const std::string& list, std::vector<std::vector<std::string>> rows) {
    if (auto* view = qobject_cast<ResultList*>(findControl(window, list))) view->rows().setRows(std::move(rows));
}

void chooseResultRow(const std::string& window, const std::string& list, int row) {
    auto* view = qobject_cast<ResultList*>(findControl(window, list));
    // A row outside the list's range changes nothing; the row is made current through its first
    // column.
    if (view && row >= 0 && row < view->model()->rowCount()) view->setCurrentIndex(view->model()->index(row, 0));
}

namespace {

// Enter, Return or Tab on a highlighted completion chooses it, and only that:
// the box never sees the key, so Enter does not also act on the box's text.
// Enter with none highlighted is the box's own, as with the list closed.
class ChoosingKeysFilter : public QObject {
public:
    // Owned by the completer, so it is deleted along with it.
    ChoosingKeysFilter(QCompleter* completer, QLineEdit* box) : QObject(completer), completer_(completer), box_(box) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (!enter && key != Qt::Key_Tab) return false;
        // The list makes its first row current when it opens; only a row the
        // reader moved to is highlighted.
        const QModelIndexList highlighted = completer_->popup()->selectionModel()->selectedIndexes();
        const QModelIndex current = highlighted.isEmpty() ? QModelIndex() : highlighted.first();
        // Tab with no highlighted row is left to the popup's normal handling.
        if (!current.isValid() && !enter) return false;
        completer_->popup()->hide();
        if (current.isValid()) {
            // A highlighted row fills the box and is announced through the completer's activated
            // signal, which setCompletions turns into a CompletionChosen event carrying the row.
            box_->setText(current.data().toString());
            emit completer_->activated(current);
        } else {
            // Enter with nothing highlighted reaches the box as its own key press, after the list
            // has closed.
            QCoreApplication::sendEvent(box_, event);
        }
        // Consuming the key keeps the popup from acting on it a second time.
        return true;
    }

private:
    QCompleter* completer_;
    QLineEdit* box_;
};

}  // namespace

void setCompletions(const std::string& window, const std::string& edit, const std::vector<std::string>& texts) {
    auto* box = qobject_cast<QLineEdit*>(findControl(window, edit));
    if (!box) return;
    QCompleter* completer = box->completer();
    if (!completer) {
        // The completer and its string model belong to the box and are made only on the first
        // call; later calls refill the same model.
        completer = new QCompleter(new QStringListModel(box), box);
        // The program chooses and orders what is offered.
        completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
        completer->setMaxVisibleItems(20);
        box->setCompleter(completer);
        const std::string name = edit;
        QObject::connect(
            completer, qOverload<const QModelIndex&>(&QCompleter::activated), box,
            [window, name](const QModelIndex& index) { raise(window, name, Event::CompletionChosen, index.row()); });
        // Watching the popup's keys lets Enter or Tab choose a highlighted completion without the
        // box also acting on the key.
        completer->popup()->installEventFilter(new ChoosingKeysFilter(completer, box));
    }
    QStringList list;
    for (const auto& t : texts) list << q(t);
    static_cast<QStringListModel*>(completer->model())->setStringList(list);
    // An empty list closes any open popup; otherwise complete() opens it with every text,
    // unfiltered.
    if (list.isEmpty()) {
        completer->popup()->hide();
    } else {
        completer->complete();
    }
}

std::vector<std::string> completions(const std::string& window, const std::string& edit) {
    std::vector<std::string> out;
    auto* box = qobject_cast<QLineEdit*>(findControl(window, edit));
    // A box that was never given completions has no completer and answers an empty list.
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
    // Sizes the model's storage ahead of a run of addItem calls.
    if (CategoryTree* t = treeOf(window, tree)) t->model().reserve(count);
}

int itemCount(const std::string& window, const std::string& tree) {
    CategoryTree* t = treeOf(window, tree);
    return t ? t->model().count() : 0;
}

int addItem(const std::string& window, const std::string& tree, int parent, const std::string& itemText, int image,
            int selectedImage, int number) {
    CategoryTree* t = treeOf(window, tree);
    // Returns the new item's number, or -1 when there is no such tree; an unknown parent makes the
    // item top-level.
    return t ? t->model().add(parent, itemText, image, selectedImage, number) : -1;
}

std::string itemText(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    // The text is copied out, because the model's string_view points into its shared buffer.
    return t && t->model().valid(item) ? std::string(t->model().text(item)) : std::string();
}

void setItemText(const std::string& window, const std::string& tree, int item, const std::string& value) {
    CategoryTree* t = treeOf(window, tree);
    if (!t || !t->model().valid(item)) return;
    t->model().setText(item, value);
}

int itemData(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    // Answers 0 both for an unknown item and for an item whose number is 0.
    return t && t->model().valid(item) ? t->model().item(item).number : 0;
}

int parentItem(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    // Answers -1 both for top-level items and for unknown ones.
    return t && t->model().valid(item) ? t->model().item(item).parent : -1;
}

int hasChildren(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    // Answers 1 or 0 rather than a bool.
    return t && t->model().valid(item) && t->model().hasChildItems(item) ? 1 : 0;
}

void expandItem(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    if (!t || !t->model().valid(item)) return;
    t->model().item(item).expanded = true;
    // While the model still waits for its flush the view has no such row, so only the stored flag
    // is set, and sync expands the item later.
    if (t->model().isFlushed()) t->expand(t->model().indexOf(item));
}

bool isItemExpanded(const std::string& window, const std::string& tree, int item) {
    CategoryTree* t = treeOf(window, tree);
    // Reads the stored flag, which the view's expand and collapse signals keep in step with the
    // user's folding.
    return t && t->model().valid(item) && t->model().item(item).expanded;
}

int selectedItem(const std::string& window, const std::string& tree) {
    CategoryTree* t = treeOf(window, tree);
    return t ? t->selected() : -1;
}

void selectItem(const std::string& window, const std::string& tree, int item) {
    // Raises the selection event, unlike selectItemQuietly.
    if (CategoryTree* t = treeOf(window, tree)) t->select(item);
}

void selectItemQuietly(const std::string& window, const std::string& tree, int item) {
    if (CategoryTree* t = treeOf(window, tree)) t->select(item, false);
}

// --- lists -------------------------------------------------------------------

void setListRows(const std::string& window, const std::string& list, const std::vector<ListRow>& rows) {
    auto* view = qobject_cast<QListWidget*>(findControl(window, list));
    if (!view) return;
    // The list is rebuilt from nothing on every call.
    view->clear();
    for (const ListRow& row : rows) {
        auto* item = new QListWidgetItem(q(row.text), view);
        // The greyed flag is kept on the item under UserRole, and its text is drawn in the
        // palette's disabled colour; the item's flags are left as they are.
        item->setData(Qt::UserRole, row.greyed);
        if (row.greyed) item->setForeground(view->palette().color(QPalette::Disabled, QPalette::Text));
    }
    // The first row becomes current, or no row when the list is empty.
    view->setCurrentRow(rows.empty() ? -1 : 0);
}

int chosenRow(const std::string& window, const std::string& list) {
    auto* view = qobject_cast<QListWidget*>(findControl(window, list));
    // The first selected row, or -1 when no row is selected.
    if (!view || view->selectedItems().isEmpty()) return -1;
    return view->row(view->selectedItems().first());
}

// --- toolbars and the status bar --------------------------------------------

namespace {

// Turns states on or off: 4 greys the button out, 1 shows it pressed (only the
// program presses a button; a click leaves its look alone).
void changeButtonState(QAction* action, int state, bool on) {
    if (!action) return;
    // state is a set of bits: each bit present is switched, the others are untouched, so
    // kButtonDisabled | kButtonPressed changes both.
    if (state & kButtonDisabled) action->setEnabled(!on);
    if (state & kButtonPressed) {
        // The pressed look is also recorded in a property, which buttonHasState reads instead of
        // the checked state.
        action->setProperty("pressed", on);
        // setChecked works only on a checkable action, so the action becomes checkable before it
        // is checked and stops being checkable only after it is unchecked, leaving an unpressed
        // button that a click does not toggle.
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
    // Only a single state is tested; a combination of bits answers false.
    if (state == kButtonDisabled) return !action->isEnabled();
    if (state == kButtonPressed) return action->property("pressed").toBool();
    return false;
}

void setPartText(const std::string& window, const std::string& statusBar, int part, const std::string& value) {
    if (auto* bar = qobject_cast<StatusParts*>(findControl(window, statusBar))) bar->setPart(part, q(value));
}

}  // namespace soravel
