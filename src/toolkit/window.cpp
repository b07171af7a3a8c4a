/*
 * Builds top-level windows from their form definitions, plus the handle between a window's two
 * sides. A Window finds its splitter once; formPlace then shifts the splitter's siblings by split_
 * and scales them with zoomed. fitToZoom sets the least size, and arrange places every control the
 * program has not placed, from its stretch shares, with column boxes shared out by shareOut so
 * that what lies below them moves down. A content resize seen by eventFilter, or a new split
 * position, runs rearrange: arrange first, then onResized, so the program places its own controls
 * last.
 */
#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>
#include <cmath>

#include "toolkit/toolkit_internal.h"
#include "toolkit/widgets.h"

namespace soravel {

// --- SplitHandle ----------------------------------------------------------------

SplitHandle::SplitHandle(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::SplitHCursor);
}

void SplitHandle::mousePressEvent(QMouseEvent* event) {
    // The global x is kept so the distance stays right even if the handle moves under the cursor
    // during the drag.
    pressedAt_ = int(event->globalPosition().x());
    if (onPressed) onPressed();
}

void SplitHandle::mouseMoveEvent(QMouseEvent* event) {
    // Reports the whole distance since the press, not the step since the last move.
    if (onDragged) onDragged(int(event->globalPosition().x()) - pressedAt_);
}

// --- Window -------------------------------------------------------------------

Window::Window(const FormDef& form, QWidget* owner)
    : QWidget(owner, owner ? Qt::Window : Qt::WindowFlags()), id_(form.id), form_(form) {
    // A close must not delete the window: closeEvent ignores it and leaves the decision to
    // onCloseBox.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString::fromStdString(form.caption));
    move(form.left, form.top);
    for (const ControlDef& def : form_.controls) {
        // The last splitter in the form wins; it points into form_, the member copy, so it stays
        // valid as long as the window does.
        if (def.kind == ControlKind::Splitter) splitter_ = &def;
    }
    if (form.resizable) {
        setMinimumSize(form.width, form.height);
        resize(form.width, form.height);
    } else {
        setFixedSize(form.width, form.height);
    }
}

const ControlDef* Window::definition(const std::string& name) const {
    for (const ControlDef& def : form_.controls) {
        if (def.name == name) return &def;
    }
    return nullptr;
}

QRect Window::formPlace(const ControlDef& def) const {
    int left = def.left, right = def.left + def.width;
    if (splitter_ && def.parent == splitter_->parent) {
        // Edges at or right of the splitter's left move by split_, so a control spanning the
        // splitter widens and one wholly right of it shifts. With the splitter at 200 and split_
        // 30, a control at 150 of width 100 keeps its left edge and gets a right edge of 280.
        if (right >= splitter_->left) right += split_;
        if (left >= splitter_->left) left += split_;
    }
    // Both edges are scaled, so controls that touch at 100 % touch at every zoom.
    const int top = zoomed(def.top);
    return QRect(zoomed(left), top, zoomed(right) - zoomed(left), zoomed(def.top + def.height) - top);
}

void Window::setContent(QWidget* content) {
    content_ = content;
    // Resizes of the content reach eventFilter, which rearranges.
    content->installEventFilter(this);
}

void Window::fitToZoom() {
    const QSize form(form_.width, form_.height);
    const QSize wanted(zoomed(form_.width + split_), zoomed(form_.height));
    QSize least = wanted;
    // With wanted equal to the form the screen is not consulted. Otherwise the least size is
    // capped by the screen's free area less the frame, while the content below keeps the full
    // wanted size and scrolls.
    if (wanted != form && screen()) {
        const QSize frame = frameGeometry().size() - size();
        least = wanted.boundedTo(screen()->availableGeometry().size() - frame);
    }
    if (form_.resizable) {
        // A window at its least size keeps to it, so zooming back shrinks it again.
        const QSize was = minimumSize();
        setMinimumSize(least);
        // Each side that sat at the old minimum follows the new one; a side the user has enlarged
        // keeps its size.
        resize(width() == was.width() ? least.width() : width(), height() == was.height() ? least.height() : height());
    } else {
        setFixedSize(least);
    }
    // The menu bar takes its own height above the content.
    const QWidget* menu = layout() ? layout()->menuBar() : nullptr;
    // The content gets wanted, not least, so a window capped by the screen scrolls instead of
    // squeezing its controls.
    content_->setMinimumSize(wanted.width(), wanted.height() - (menu ? menu->sizeHint().height() : 0));
}

void Window::setSplitPosition(int position) {
    // Nothing happens with no splitter, with a position outside 0 to the splitter's reach, or with
    // the current one.
    if (!splitter_ || position < 0 || position > splitter_->reach || position == split_) return;
    split_ = position;
    // The sizes are updated before arranging, because growthOf reads the content's minimum size
    // that fitToZoom sets.
    fitToZoom();
    rearrange();
}

void Window::rearrange() {
    arrange();
    // arrange skips controls marked kPlacedByProgram, so placing them afterwards means they are
    // not overwritten.
    if (onResized) onResized();
}

namespace {

// The least height a box of a column may take: one line of its letters.
int leastHeight(const QWidget* box) {
    auto* memo = qobject_cast<const QPlainTextEdit*>(box);
    // Only plain-text boxes have a least height; any other box may be shared down to 0.
    if (!memo) return 0;
    return memo->fontMetrics().lineSpacing() + 2 * memo->frameWidth() +
           int(std::ceil(memo->document()->documentMargin()));
}

// Shares `spare` out over boxes of the given heights by their shares; a box
// that would fall under its least height takes that, from the others' surplus.
std::vector<double> shareOut(const std::vector<double>& heights, const std::vector<double>& shares,
                             const std::vector<double>& least, double spare) {
    const size_t count = heights.size();
    std::vector<double> out(count);
    std::vector<bool> held(count, false);
    // A negative spare shrinks the boxes by their shares.
    for (size_t i = 0; i < count; ++i) out[i] = heights[i] + shares[i] * spare;
    for (;;) {
        double deficit = 0, surplus = 0;
        for (size_t i = 0; i < count; ++i) {
            if (held[i] || out[i] >= least[i]) continue;
            deficit += least[i] - out[i];
            out[i] = least[i];
            held[i] = true;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!held[i]) surplus += out[i] - least[i];
        }
        // Returns once no free box is under its least, or when nothing is left to take.
        if (deficit <= 0 || surplus <= 0) return out;
        // Each free box gives the same fraction of what it has above its least. With a deficit of
        // 10 and free surpluses of 30 and 10, taken is 0.25, so they give 7.5 and 2.5. If the
        // surplus falls short, every box ends at its least and the total exceeds the room.
        const double taken = std::min(1.0, deficit / surplus);
        for (size_t i = 0; i < count; ++i) {
            if (!held[i]) out[i] -= (out[i] - least[i]) * taken;
        }
    }
}

}  // namespace

void Window::arrange() {
    // A column's boxes grow one under the other: what lies below a box moves
    // down as it grows.
    struct Parent {
        std::vector<const ControlDef*> column;
        bool placed = false;
        std::vector<std::pair<int, int>> moves;  // a column box's form bottom, how far what lies below it moves
        std::map<std::string, int> heights;      // the column boxes' new heights
    };
    std::map<std::string, Parent> parents;
    for (const ControlDef& def : form_.controls) {
        if (def.stretch.column) parents[def.parent].column.push_back(&def);
    }
    auto growthOf = [&](const std::string& parent) {
        // A parent control's growth is read from its widget's current size, so a child arranged
        // before its parent sees the parent's previous size.
        if (const ControlDef* def = definition(parent)) return control(def->name)->size() - formPlace(*def).size();
        return (content_->size() - content_->minimumSize()).expandedTo(QSize(0, 0));
    };
    // Placed once its parent is: the column's heights and the moves they make.
    auto placeColumn = [&](const std::string& name, Parent& parent) {
        parent.placed = true;
        if (parent.column.empty()) return;
        std::vector<double> heights, shares, least;
        for (const ControlDef* def : parent.column) {
            heights.push_back(formPlace(*def).height());
            shares.push_back(def->stretch.height);
            least.push_back(leastHeight(control(def->name)));
        }
        const auto shared = shareOut(heights, shares, least, growthOf(name).height());
        double grown = 0;
        int movedAbove = 0;
        for (size_t i = 0; i < shared.size(); ++i) {
            const ControlDef* def = parent.column[i];
            grown += shared[i] - heights[i];
            // Rounding the running total keeps the column's heights adding up without drift.
            // Growths of 0.4, 0.4 and 0.4 give moves of 0, 1 and 1, which add 0, 1 and 0 to the
            // heights.
            const int moved = int(std::lround(grown));
            parent.heights[def->name] = int(heights[i]) + moved - movedAbove;
            // Keyed by the box's form bottom, unscaled, to compare with other controls' form tops.
            parent.moves.push_back({def->top + def->height, moved});
            movedAbove = moved;
        }
    };
    for (const ControlDef& def : form_.controls) {
        QWidget* widget = control(def.name);
        if (!widget || widget == this || widget->property(kPlacedByProgram).toBool()) continue;
        Parent& parent = parents[def.parent];
        // A column is shared out when the first control of its parent is met.
        if (!parent.placed) placeColumn(def.parent, parent);
        const QSize growth = growthOf(def.parent);
        int columnMove = 0;
        // The last column box in form order whose bottom lies at or above this control's top gives
        // the shift.
        for (const auto& [bottom, moved] : parent.moves) {
            if (bottom <= def.top) columnMove = moved;
        }
        const Stretch& s = def.stretch;
        const QRect place = formPlace(def);
        int height = place.height() + int(std::lround(s.height * growth.height()));
        // A column box takes its shared height instead of its stretch share, but its top still
        // moves with the boxes above it.
        if (s.column) height = parent.heights[def.name];
        // Stretch values are fractions of the growth: a left share of 1 keeps a control at the
        // right edge, and a width share of 1 grows it with the full width.
        widget->setGeometry(place.left() + int(std::lround(s.left * growth.width())),
                            place.top() + int(std::lround(s.top * growth.height())) + columnMove,
                            place.width() + int(std::lround(s.width * growth.width())), height);
    }
}

void Window::watchWheel(QWidget* control) {
    control->installEventFilter(this);
    // Scroll areas receive the wheel on their viewport, so the filter sits there too.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) area->viewport()->installEventFilter(this);
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    // Only a size not yet arranged triggers a rearrange; returning false lets the content handle
    // the resize as well.
    if (watched == content_ && event->type() == QEvent::Resize && content_->size() != arranged_) {
        arranged_ = content_->size();
        rearrange();
        return false;
    }
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A touchpad sends the wheel's notches in small parts.
            wheelDelta_ += wheel->angleDelta().y();
            // Division truncates toward zero, so the remainder, of either sign, carries over:
            // three events of 40 give one step on the third.
            const int steps = wheelDelta_ / QWheelEvent::DefaultDeltasPerStep;
            wheelDelta_ -= steps * QWheelEvent::DefaultDeltasPerStep;
            if (steps != 0 && onZoomGesture) onZoomGesture(steps);
            // The event is eaten even without a full step, so the control does not scroll under a
            // zoom gesture.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* Window::control(const std::string& name) const {
    // An empty name means the window itself, which arrange skips.
    if (name.empty()) return const_cast<Window*>(this);
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

QToolBar* Window::toolbar(const std::string& name) const {
    return qobject_cast<QToolBar*>(control(name));
}

const std::vector<QAction*>& Window::toolButtons(const std::string& toolbar) const {
    // A static empty list lets a reference be returned for an unknown toolbar.
    static const std::vector<QAction*> none;
    auto it = toolButtons_.find(toolbar);
    return it == toolButtons_.end() ? none : it->second;
}

void Window::addToolbar(const std::string& name, QToolBar* bar, std::vector<QAction*> buttons) {
    controls_[name] = bar;
    toolButtons_[name] = std::move(buttons);
}

QAction* Window::menuItem(const std::string& menu, const std::string& item) const {
    auto it = menu_.find({menu, item});
    return it == menu_.end() ? nullptr : it->second;
}

std::vector<CategoryTree*> Window::trees() const {
    std::vector<CategoryTree*> out;
    for (const auto& [name, widget] : controls_) {
        // Trees come out in the order of their control names, as the map keeps them.
        if (auto* tree = qobject_cast<CategoryTree*>(widget)) out.push_back(tree);
    }
    return out;
}

void Window::closeEvent(QCloseEvent* event) {
    // The close box runs the same path as closeWindow; the toolkit deletes us.
    event->ignore();
    if (!closing && onCloseBox) onCloseBox();
}

}  // namespace soravel
