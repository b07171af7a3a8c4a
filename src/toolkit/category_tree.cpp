/*
 * Backs the category tree control with a flat model and a view that holds the program's own record
 * of the selection. TreeModel keeps every item in one vector, every text in one shared string
 * addressed by offset and length, and each parent's child list in children_ at slot parent + 1,
 * with slot 0 holding the top-level items. After clear, the model stays inside one Qt model reset
 * while items are added, so the view learns of them only at flush. CategoryTree::sync performs
 * that flush and reopens the items marked expanded. syncing_ is set around each change the widget
 * makes itself, so the view's signals report only what the user did.
 */
#include <QAbstractScrollArea>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextCursor>
#include <QWheelEvent>
#include <cmath>

#include "toolkit/widgets.h"

namespace soravel {

// --- TreeModel ----------------------------------------------------------------

TreeModel::TreeModel(QObject* parent) : QAbstractItemModel(parent) {
    // Slot 0 of children_ lists the top-level items, and it must exist before the first add or any
    // rowCount on the root.
    children_.resize(1);
}

void TreeModel::clear() {
    // A reset is begun only once, so repeated clears before a flush stay inside the same reset,
    // which only flush ends.
    if (!resetting_) beginResetModel();
    resetting_ = true;
    items_.clear();
    texts_.clear();
    children_.assign(1, {});
    selected_ = -1;
}

int TreeModel::add(int parent, std::string_view text, int image, int selectedImage, int number) {
    // A parent outside the existing items, including any number below -1, makes the item
    // top-level.
    if (parent < -1 || parent >= count()) parent = -1;
    const int index = count();
    // The new item's number is count() before adding, and its row is the number of siblings
    // already under its parent; e.g. a third child of item 4 gets row 2 and is listed in
    // children_[5].
    const int row = static_cast<int>(children_[static_cast<size_t>(parent + 1)].size());
    // While a reset is open no insertions are announced; the view sees all rows at once when flush
    // ends the reset.
    if (!resetting_) beginInsertRows(parent < 0 ? QModelIndex() : indexOf(parent), row, row);
    items_.push_back({parent, row, static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(text.size()), image,
                      selectedImage, number});
    texts_.append(text);
    children_[static_cast<size_t>(parent + 1)].push_back(index);
    // Gives the new item its own empty child slot at index + 1, keeping children_ one entry longer
    // than items_.
    children_.emplace_back();
    if (!resetting_) endInsertRows();
    return index;
}

void TreeModel::flush() {
    if (!resetting_) return;
    resetting_ = false;
    endResetModel();
}

void TreeModel::reserve(int count) {
    const size_t more = static_cast<size_t>(std::max(count, 0));
    items_.reserve(items_.size() + more);
    children_.reserve(children_.size() + more);
    texts_.reserve(texts_.size() + more * 16);  // a name of five Chinese characters, and some
}

std::string_view TreeModel::text(int item) const {
    const Item& it = items_[static_cast<size_t>(item)];
    return std::string_view(texts_).substr(it.textAt, it.textLength);
}

void TreeModel::setText(int item, std::string_view text) {
    Item& it = items_[static_cast<size_t>(item)];
    // The new text is appended and the item points at it; the old text's bytes stay in texts_
    // until clear.
    it.textAt = static_cast<uint32_t>(texts_.size());
    it.textLength = static_cast<uint32_t>(text.size());
    texts_.append(text);
    changed(item);
}

QModelIndex TreeModel::indexOf(int item) const {
    if (!valid(item)) return {};
    // The index carries the item number as its internal id, which index, parent and data read
    // back.
    return createIndex(items_[static_cast<size_t>(item)].row, 0, static_cast<quintptr>(item));
}

void TreeModel::changed(int item) {
    // Inside a reset nothing is signalled, as the view rebuilds everything when the reset ends.
    if (resetting_ || !valid(item)) return;
    const QModelIndex index = indexOf(item);
    emit dataChanged(index, index);
}

void TreeModel::setSelected(int item) {
    const int old = selected_;
    selected_ = item;
    // Both the old and the new item are repainted, because the icon each shows depends on whether
    // it is selected_.
    changed(old);
    changed(item);
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    // An invalid parent stands for the root, slot 0; a valid one carries its item number, so its
    // children are in slot number + 1.
    const int p = parent.isValid() ? static_cast<int>(parent.internalId()) : -1;
    const auto& siblings = children_[static_cast<size_t>(p + 1)];
    if (column != 0 || row < 0 || row >= static_cast<int>(siblings.size())) return {};
    return createIndex(row, 0, static_cast<quintptr>(siblings[static_cast<size_t>(row)]));
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return indexOf(items_[child.internalId()].parent);
}

int TreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    const int p = parent.isValid() ? static_cast<int>(parent.internalId()) : -1;
    return static_cast<int>(children_[static_cast<size_t>(p + 1)].size());
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Item& it = items_[index.internalId()];
    if (role == Qt::DisplayRole) {
        const std::string_view shown = text(static_cast<int>(index.internalId()));
        // texts_ holds UTF-8 bytes, so the text is converted on every request.
        return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    }
    if (role == Qt::DecorationRole) {
        // The selected item shows its selectedImage and the others their image; a picture number
        // outside pictures_, such as -1, shows no icon.
        const int picture = static_cast<int>(index.internalId()) == selected_ ? it.selectedImage : it.image;
        if (picture >= 0 && picture < static_cast<int>(pictures_.size()))
            return pictures_[static_cast<size_t>(picture)];
    }
    return {};
}

// --- CategoryTree -------------------------------------------------------------

CategoryTree::CategoryTree(QWidget* parent, std::function<void()> selectionChanged)
    : QTreeView(parent), model_(new TreeModel(this)), selectionChanged_(std::move(selectionChanged)) {
    model_->setPictures(bookPictures());
    setModel(model_);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIconSize(QSize(16, 16));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Names wider than the tree, as at a large zoom, scroll sideways instead
    // of being cut short (see fitColumn).
    header()->setStretchLastSection(false);
    // With precision 0, sizeHintForColumn measures only the rows in view, which is why fitColumn
    // runs again on vertical scrolling.
    header()->setResizeContentsPrecision(0);
    // Every change of the current index, by the user or by code, reaches userChanged, which
    // ignores those made while syncing_ is set.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { userChanged(current); });
    // The user may fold a category by hand; the program asks what is shown.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // Collapses while syncing_ is set are not the user's folding and leave the stored flag
        // alone.
        if (!syncing_) model_->item(static_cast<int>(index.internalId())).expanded = false;
    });
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { model_->item(static_cast<int>(index.internalId())).expanded = true; });
}

void CategoryTree::fitColumn(bool growOnly) {
    const int wanted = std::max(viewport()->width(), sizeHintForColumn(0));
    // With growOnly, as during scrolling, the column only widens, so the width found for rows
    // scrolled past is kept; otherwise it may also narrow to what is now needed.
    if (wanted > header()->sectionSize(0) || (!growOnly && wanted != header()->sectionSize(0))) {
        header()->resizeSection(0, wanted);
    }
}

void CategoryTree::updateGeometries() {
    QTreeView::updateGeometries();
    fitColumn(false);
}

void CategoryTree::scrollContentsBy(int dx, int dy) {
    QTreeView::scrollContentsBy(dx, dy);
    // Only vertical scrolling brings other rows, and so other names, into view.
    if (dy != 0) fitColumn(true);
}

void CategoryTree::clearAll() {
    syncing_ = true;
    // The reset opened here stays open until the next sync, so the view shows no new items until
    // then.
    model_->clear();
    selected_ = -1;
    syncing_ = false;
}

void CategoryTree::sync() {
    if (model_->isFlushed()) return;
    syncing_ = true;
    model_->flush();
    // Ending the reset leaves the view with every item folded, so each item whose stored flag says
    // expanded is opened again.
    for (int i = 0; i < model_->count(); ++i) {
        if (model_->item(i).expanded) expand(model_->indexOf(i));
    }
    syncing_ = false;
}

void CategoryTree::select(int item, bool raiseEvent) {
    // Syncing first makes pending items exist in the view, so the index found below is one the
    // view knows.
    sync();
    if (!model_->valid(item)) item = -1;
    if (item == selected_) return;
    selected_ = item;
    model_->setSelected(item);
    // The selection model's change would reach userChanged; syncing_ stops it there, so only
    // raiseEvent decides whether the callback runs.
    syncing_ = true;
    if (item < 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = model_->indexOf(item);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    syncing_ = false;
    if (raiseEvent) selectionChanged_();
}

QItemSelectionModel::SelectionFlags CategoryTree::selectionCommand(const QModelIndex& index, const QEvent*) const {
    // A click or a key selects the item it lands on; nothing deselects, so the
    // highlight always shows the item the program holds as selected.
    return index.isValid() ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::NoUpdate;
}

void CategoryTree::focusInEvent(QFocusEvent* event) {
    // Arriving focus makes the first item current when none is; that is no
    // choice of the user's and must not change the selection.
    syncing_ = true;
    QTreeView::focusInEvent(event);
    const QModelIndex kept = model_->indexOf(selected_);
    // With nothing selected, kept is an invalid index and the current index is cleared; NoUpdate
    // leaves the selection itself untouched.
    if (currentIndex() != kept) selectionModel()->setCurrentIndex(kept, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

void CategoryTree::userChanged(const QModelIndex& current) {
    if (syncing_) return;
    const int item = current.isValid() ? static_cast<int>(current.internalId()) : -1;
    // A current index that names the already selected item raises nothing.
    if (item == selected_) return;
    selected_ = item;
    model_->setSelected(item);
    selectionChanged_();
}

}  // namespace soravel
