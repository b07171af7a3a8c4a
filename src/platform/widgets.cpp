/*
 * Builds the Qt widgets and models that the forms are made from: a tree model kept in flat vectors
 * with its category view, painted buttons and frames, a status bar of fixed-width parts, a result
 * table whose delegate highlights text between 【 and 】, a page browser that zooms, and the Window
 * that places its controls from a form definition. TreeModel numbers items in the order they are
 * added and stores that number as each QModelIndex's internal id, so CategoryTree and the model
 * talk in item numbers. CategoryTree keeps its own selected_ and sets syncing_ while the program
 * changes the view, so that only the user's moves raise the selection callback. Window::arrange
 * recomputes every control's geometry from the form's positions, stretch factors and zoomed edit
 * boxes whenever resizeEvent sees a new size. Two event filters are shared across the application
 * and created on first use; one keeps undo and redo keys in editable boxes, and the other drops
 * tooltips.
 */
#include "platform/widgets.h"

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

namespace soravel {

// --- TreeModel ----------------------------------------------------------------

TreeModel::TreeModel(QObject* parent) : QAbstractItemModel(parent) {
    // children_[0] lists the top-level items and children_[i + 1] lists the children of item i, so
    // parent -1 maps to slot 0.
    children_.resize(1);
}

void TreeModel::clear() {
    // A clear made while a reset is already open does not begin a second one. The reset stays open
    // until flush, and every add in between only appends without signalling views.
    if (!resetting_) beginResetModel();
    resetting_ = true;
    items_.clear();
    texts_.clear();
    // Keeps the top-level slot so that add can index children_[parent + 1] right after a clear.
    children_.assign(1, {});
    selected_ = -1;
}

int TreeModel::add(int parent, std::string_view text, int image, int selectedImage, int number) {
    // A parent that does not exist is treated as top level; for example, parent 7 when only 5
    // items exist.
    if (parent < -1 || parent >= count()) parent = -1;
    const int index = count();
    // The new item's row is the number of siblings it already has; e.g. the third child of item 2
    // gets row 2 in children_[3].
    const int row = static_cast<int>(children_[static_cast<size_t>(parent + 1)].size());
    if (!resetting_) beginInsertRows(parent < 0 ? QModelIndex() : indexOf(parent), row, row);
    // The text is stored as an offset and a length into the shared texts_ buffer, not as a string
    // of its own.
    items_.push_back({parent, row, static_cast<uint32_t>(texts_.size()), static_cast<uint32_t>(text.size()), image,
                      selectedImage, number});
    texts_.append(text);
    children_[static_cast<size_t>(parent + 1)].push_back(index);
    // Every item gets an empty child slot, which keeps children_ exactly one longer than items_.
    children_.emplace_back();
    if (!resetting_) endInsertRows();
    return index;
}

// Closes the reset opened by clear. CategoryTree::sync calls this before it expands or selects
// anything.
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
    // The item must be in range; it is not checked here.
    const Item& it = items_[static_cast<size_t>(item)];
    return std::string_view(texts_).substr(it.textAt, it.textLength);
}

void TreeModel::setText(int item, std::string_view text) {
    Item& it = items_[static_cast<size_t>(item)];
    // The new text is appended, not written over the old one. The old bytes stay in texts_ until
    // the next clear.
    it.textAt = static_cast<uint32_t>(texts_.size());
    it.textLength = static_cast<uint32_t>(text.size());
    texts_.append(text);
    changed(item);
}

QModelIndex TreeModel::indexOf(int item) const {
    if (!valid(item)) return {};
    // The item number travels in the index's internal id; index, parent and data read it back from
    // there.
    return createIndex(items_[static_cast<size_t>(item)].row, 0, static_cast<quintptr>(item));
}

void TreeModel::changed(int item) {
    // During a reset, views will reread everything anyway, so no dataChanged is sent. An item of
    // -1 or out of range is ignored, which lets setSelected pass an old selection of -1.
    if (resetting_ || !valid(item)) return;
    const QModelIndex index = indexOf(item);
    emit dataChanged(index, index);
}

void TreeModel::setSelected(int item) {
    const int old = selected_;
    selected_ = item;
    // Both items repaint, because data shows selectedImage only for the selected item.
    changed(old);
    changed(item);
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    // An invalid parent stands for the root, whose children sit in slot -1 + 1 = 0.
    const int p = parent.isValid() ? static_cast<int>(parent.internalId()) : -1;
    const auto& siblings = children_[static_cast<size_t>(p + 1)];
    if (column != 0 || row < 0 || row >= static_cast<int>(siblings.size())) return {};
    return createIndex(row, 0, static_cast<quintptr>(siblings[static_cast<size_t>(row)]));
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    // A top-level item's parent is -1, and indexOf turns that into the invalid root index.
    return indexOf(items_[child.internalId()].parent);
}

int TreeModel::rowCount(const QModelIndex& parent) const {
    // Only column 0 has children.
    if (parent.column() > 0) return 0;
    const int p = parent.isValid() ? static_cast<int>(parent.internalId()) : -1;
    return static_cast<int>(children_[static_cast<size_t>(p + 1)].size());
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const Item& it = items_[index.internalId()];
    if (role == Qt::DisplayRole) {
        const std::string_view shown = text(static_cast<int>(index.internalId()));
        return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
    }
    if (role == Qt::DecorationRole) {
        // A picture number that is negative or past the end of pictures_ gives no icon.
        const int picture = static_cast<int>(index.internalId()) == selected_ ? it.selectedImage : it.image;
        if (picture >= 0 && picture < static_cast<int>(pictures_.size()))
            return pictures_[static_cast<size_t>(picture)];
    }
    return {};
}

// --- CategoryTree -------------------------------------------------------------

CategoryTree::CategoryTree(QWidget* parent, std::function<void()> selectionChanged)
    : QTreeView(parent), model_(new TreeModel(this)), selectionChanged_(std::move(selectionChanged)) {
    // The icons are indexed by each item's image and selectedImage numbers, in the order
    // bookPictures returns them.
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
    // With precision 0 the header measures only the rows in view. That is why scrollContentsBy
    // refits the column whenever the view scrolls vertically.
    header()->setResizeContentsPrecision(0);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { userChanged(current); });
    // The user may fold a category by hand; the program asks what is shown.
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // Collapses during sync or clearAll come from the program rebuilding the view. They must
        // not clear the expanded flag of a category the user had left open.
        if (!syncing_) model_->item(static_cast<int>(index.internalId())).expanded = false;
    });
    connect(this, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { model_->item(static_cast<int>(index.internalId())).expanded = true; });
}

void CategoryTree::fitColumn(bool growOnly) {
    // The column is at least as wide as the viewport and as wide as the widest visible name; for
    // example, a viewport of 200 and a name of 260 give 260.
    const int wanted = std::max(viewport()->width(), sizeHintForColumn(0));
    // With growOnly the column only widens, so scrolling never narrows it under the user. A full
    // refit may also shrink it back to the viewport.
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
    if (dy != 0) fitColumn(true);
}

void CategoryTree::clearAll() {
    // The reset moves the current index; syncing_ keeps userChanged from reporting that as the
    // user's choice.
    syncing_ = true;
    model_->clear();
    selected_ = -1;
    syncing_ = false;
}

void CategoryTree::sync() {
    // Nothing to do unless a clear is still open.
    if (model_->isFlushed()) return;
    syncing_ = true;
    model_->flush();
    for (int i = 0; i < model_->count(); ++i) {
        // Reapplies each item's expanded flag, because a reset leaves every node folded in the
        // view.
        if (model_->item(i).expanded) expand(model_->indexOf(i));
    }
    syncing_ = false;
}

void CategoryTree::select(int item, bool raiseEvent) {
    sync();
    // Any item number that is not valid, e.g. -5, means no selection.
    if (!model_->valid(item)) item = -1;
    // Selecting the item already held neither scrolls the view nor raises the callback.
    if (item == selected_) return;
    selected_ = item;
    model_->setSelected(item);
    // Setting the current index fires currentChanged. syncing_ stops userChanged from handling it,
    // so the callback is not raised twice.
    syncing_ = true;
    if (item < 0) {
        selectionModel()->clear();
    } else {
        const QModelIndex index = model_->indexOf(item);
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        scrollTo(index);
    }
    syncing_ = false;
    // With raiseEvent false, the program changes the selection without hearing about it.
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
    // If focus moved the current item away, this puts it back on the held item without touching
    // the selection. With nothing held, kept is invalid.
    if (currentIndex() != kept) selectionModel()->setCurrentIndex(kept, QItemSelectionModel::NoUpdate);
    syncing_ = false;
}

void CategoryTree::userChanged(const QModelIndex& current) {
    // Changes made by the program itself are already recorded in selected_.
    if (syncing_) return;
    const int item = current.isValid() ? static_cast<int>(current.internalId()) : -1;
    // Reached when the user moves the current item by click or key; landing again on the held item
    // does nothing.
    if (item == selected_) return;
    selected_ = item;
    model_->setSelected(item);
    selectionChanged_();
}

// --- PictureButton ------------------------------------------------------------

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    // Hover events make the button repaint on enter and leave, so the underMouse look appears and
    // goes away.
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QColor top(255, 236, 222), bottom(240, 170, 140), ink(90, 40, 20);
    // The disabled look wins over pressed and hovered. When pressed, the gradient ends swap so the
    // button looks sunk.
    if (!isEnabled()) {
        top = QColor(235, 235, 235);
        bottom = QColor(200, 200, 200);
        ink = QColor(150, 150, 150);
    } else if (isDown()) {
        std::swap(top, bottom);
        ink = QColor(60, 20, 5);
    } else if (underMouse()) {
        top = QColor(255, 246, 236);
        bottom = QColor(250, 190, 160);
        ink = QColor(150, 40, 10);
    }
    QLinearGradient fill(r.topLeft(), r.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillRect(r, fill);
    p.setPen(QColor(200, 130, 100));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(isDown() || underMouse());
    p.setFont(font);
    p.setPen(ink);
    // While pressed, the text shifts one pixel right and down, together with the swapped gradient.
    p.drawText(r.translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(ink, 1, Qt::DotLine));
        // Inset by 1.5 so a one-pixel pen falls on whole pixels inside the edge.
        p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

// --- CaptionedFrame -----------------------------------------------------------

void CaptionedFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The caption's letters sit in the top rows, clear of controls placed a
    // little lower, as the forms' positions expect.
    const QRect ink = fontMetrics().tightBoundingRect(QStringLiteral("国"));
    const QColor face = palette().color(QPalette::Window);
    // The frame's top line sits at half the glyph height, so the caption straddles it. The -2
    // leaves room for the lighter copy drawn one pixel right and down.
    const QRect frame = rect().adjusted(0, 1 + ink.height() / 2, -2, -2);
    p.setPen(face.darker(140));
    p.drawRect(frame);
    p.setPen(face.lighter(120));
    p.drawRect(frame.translated(1, 1));
    if (title().isEmpty()) return;
    const int width = fontMetrics().horizontalAdvance(title());
    // The box in the face colour erases both frame lines behind the caption, with two pixels to
    // spare on each side.
    p.fillRect(QRect(7, 0, width + 4, ink.height() + 2), face);
    p.setPen(palette().color(QPalette::WindowText));
    // The bounding rect's top is measured from the baseline and lies above it, so a baseline of 1
    // - top puts the glyph's top at y = 1.
    p.drawText(QPoint(9, 1 - ink.top()), title());
}

// --- StatusParts --------------------------------------------------------------

StatusParts::StatusParts(QWidget* parent, const std::vector<StatusPart>& parts) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    for (const auto& part : parts) {
        auto* label = new QLabel(QString::fromStdString(part.text), this);
        label->setFixedWidth(part.width);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // A framed label indents its text by default, which cuts the last
        // character of a part whose text fills its fixed width.
        label->setIndent(0);
        layout->addWidget(label);
        labels_.push_back(label);
    }
    // The stretch keeps the parts at their fixed widths, packed against the left edge.
    layout->addStretch();
}

void StatusParts::setPart(int part, const QString& text) {
    // A part number out of range is ignored here, and part returns an empty string for it.
    if (part >= 0 && part < static_cast<int>(labels_.size())) labels_[static_cast<size_t>(part)]->setText(text);
}

QString StatusParts::part(int part) const {
    return part >= 0 && part < static_cast<int>(labels_.size()) ? labels_[static_cast<size_t>(part)]->text()
                                                                : QString();
}

// --- the result list --------------------------------------------------------------

void ResultModel::setRows(std::vector<std::vector<std::string>> rows) {
    // Replaces all rows with a reset, so attached views reread every row and drop their selection.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto& row = rows_[static_cast<size_t>(index.row())];
    const auto column = static_cast<size_t>(index.column());
    // A row may be shorter than the column list; its missing cells show empty.
    return column < row.size() ? QString::fromStdString(row[column]) : QString();
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    return columns_[section];
}

ResultList::ResultList(QWidget* parent, const std::vector<std::string>& columns, std::function<void(int row)> activated)
    : QTableView(parent) {
    QStringList captions;
    for (const auto& c : columns) captions << QString::fromStdString(c);
    model_ = new ResultModel(this, captions);
    setModel(model_);
    setItemDelegate(new MarkedTextDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // Each row is the font height plus six pixels tall.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QAbstractItemView::activated, this,
            [activated](const QModelIndex& index) { activated(index.row()); });
}

void MarkedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem look = option;
    initStyleOption(&look, index);
    const QString text = look.text;
    // The text is cleared so that the style draws only the background and selection. The text is
    // then drawn piece by piece below.
    look.text.clear();
    look.widget->style()->drawControl(QStyle::CE_ItemViewItem, &look, painter, look.widget);
    const QRect area = look.rect.adjusted(4, 0, -4, 0);
    painter->save();
    painter->setClipRect(area);
    const QFontMetrics metrics(look.font);
    int x = area.left();
    // Places the baseline so that the ascent-descent box is centred vertically in the cell.
    const int baseline = area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
    const bool selected = look.state & QStyle::State_Selected;
    bool marked = false;
    // E.g. "a【b】c" splits on 【 into "a" and "b】c". The first part is never marked. "b】c" then
    // splits on 】 into "b" and "c", and only "b" gets the yellow box. The brackets themselves are
    // not drawn, and text after a 【 with no 】 stays unmarked.
    for (const QString& part : text.split(QChar(0x3010))) {    // 【
        const QStringList pieces = part.split(QChar(0x3011));  // 】
        for (int i = 0; i < pieces.size(); ++i) {
            // Only the first piece after a 【 is marked, and only when a 】 follows it.
            const bool mark = marked && i == 0 && pieces.size() > 1;
            const int width = metrics.horizontalAdvance(pieces[i]);
            if (mark) painter->fillRect(QRect(x, area.top() + 2, width, area.height() - 4), QColor(255, 225, 90));
            painter->setPen(mark ? QColor(Qt::black)
                                 : look.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
            painter->drawText(x, baseline, pieces[i]);
            x += width;
        }
        marked = true;
    }
    painter->restore();
}

// --- PageView -----------------------------------------------------------------

namespace {

// A page's own letter sizes, kept beside the zoomed ones.
constexpr int kPagePixels = QTextFormat::UserProperty + 1;
// These property ids hold the page's own sizes, so each zoom scales from the original and does not
// compound. E.g. 16 px at 150% gives 24, and then 200% gives 32, not 48.
constexpr int kPagePoints = QTextFormat::UserProperty + 2;

}  // namespace

PageView::PageView(QWidget* parent) : QTextBrowser(parent) {
    document()->setUndoRedoEnabled(false);
    // Clicks reach followLink only, which decides where each link goes.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
}

void PageView::followLink(const QUrl& link) {
    const QString scheme = link.scheme().toLower();
    // Relative and qrc links load in this view, and mail and web links go to onOutsideLink. Other
    // schemes are ignored, as are outside links when no handler is set.
    if (link.isRelative() || scheme == "qrc") {
        setSource(source().resolved(link));
    } else if ((scheme == "mailto" || scheme == "http" || scheme == "https") && onOutsideLink) {
        onOutsideLink(link);
    }
}

void PageView::setZoom(int percent) {
    if (percent == zoom_) return;
    zoom_ = percent;
    // The reader keeps the place in the page.
    QScrollBar* bar = verticalScrollBar();
    // The place is kept as a fraction; e.g. value 300 of maximum 1200 is 0.25, which becomes 450
    // if the new maximum is 1800.
    const double place = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0;
    scaleLetters();
    bar->setValue(int(std::lround(place * bar->maximum())));
}

void PageView::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    QTextBrowser::doSetSource(name, type);
    // Every page loaded is scaled to the current zoom.
    scaleLetters();
}

void PageView::scaleLetters() {
    const double scale = zoom_ / 100.0;
    QTextDocument* page = document();
    QFont font = this->font();
    // The widget's own pixel size, scaled, becomes the document's default for text that has no
    // size of its own.
    font.setPixelSize(int(std::lround(font.pixelSize() * scale)));
    page->setDefaultFont(font);
    struct Run {
        int start, end;
        QTextCharFormat format;
    };
    std::vector<Run> runs;
    for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextCharFormat format = fragment.charFormat();
            // Pixel sizes are checked before point sizes. The first visit stores the original in
            // the page property, and later visits scale from that stored value.
            if (format.hasProperty(kPagePixels) || format.hasProperty(QTextFormat::FontPixelSize)) {
                if (!format.hasProperty(kPagePixels))
                    format.setProperty(kPagePixels, format.intProperty(QTextFormat::FontPixelSize));
                format.setProperty(QTextFormat::FontPixelSize,
                                   int(std::lround(format.intProperty(kPagePixels) * scale)));
            } else if (format.hasProperty(kPagePoints) || format.hasProperty(QTextFormat::FontPointSize)) {
                if (!format.hasProperty(kPagePoints)) format.setProperty(kPagePoints, format.fontPointSize());
                format.setFontPointSize(format.doubleProperty(kPagePoints) * scale);
            } else {
                // Fragments without an explicit size follow the default font set above.
                continue;
            }
            // Formats are collected first and applied afterwards, so the walk sees the fragments
            // unchanged.
            runs.push_back({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    QTextCursor cursor(page);
    // All changes form one edit block, so the layout is redone once.
    cursor.beginEditBlock();
    for (const Run& run : runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    cursor.endEditBlock();
}

// --- Window -------------------------------------------------------------------

Window::Window(const FormDef& form, QWidget* owner)
    : QWidget(owner, owner ? Qt::Window : Qt::WindowFlags()), id_(form.id), form_(form) {
    // Closing never deletes the window; closeEvent ignores the close and hands it to onCloseBox.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(QString::fromStdString(form.caption));
    move(form.left, form.top);
    // A resizable form can grow but never shrink below its designed size; other forms keep it
    // exactly.
    if (form.resizable) {
        setMinimumSize(form.width, form.height);
        resize(form.width, form.height);
    } else {
        setFixedSize(form.width, form.height);
    }
}

// Searches by name in order and returns null when nothing matches. growthOf relies on that to
// treat an unknown parent name as the window.
const ControlDef* Window::definition(const std::string& name) const {
    for (const ControlDef& def : form_.controls) {
        if (def.name == name) return &def;
    }
    return nullptr;
}

int zoomedExtraHeight(const QWidget* box) {
    QFont base = box->font();
    base.setPixelSize(box->property(kBasePixels).toInt());
    // The added height of the box's current font over the font at the pixel size stored in its
    // kBasePixels property; never negative.
    return std::max(0, QFontMetrics(box->font()).height() - QFontMetrics(base).height());
}

namespace {

// The least height a box of a column may take: one line of its letters.
int leastHeight(const QWidget* box) {
    // Only plain-text boxes have a least height; every other kind returns 0.
    auto* memo = qobject_cast<const QPlainTextEdit*>(box);
    if (!memo) return 0;
    return memo->fontMetrics().lineSpacing() + 2 * memo->frameWidth() +
           int(std::ceil(memo->document()->documentMargin()));
}

// Shares `spare` out over boxes of the given heights by their shares; a box
// that would fall under its least height takes that, from the others' surplus.
std::vector<double> shareOut(const std::vector<double>& heights, const std::vector<double>& shares,
                             const std::vector<double>& least, double spare) {
    // E.g. heights 100 and 50, shares 0.5 each, least 40 each, spare -40: first 80 and 30. The
    // second is raised to 40, a deficit of 10 against a surplus of 40. The first then loses 25% of
    // its surplus and ends at 70.
    const size_t count = heights.size();
    std::vector<double> out(count);
    std::vector<bool> held(count, false);
    for (size_t i = 0; i < count; ++i) out[i] = heights[i] + shares[i] * spare;
    for (;;) {
        double deficit = 0, surplus = 0;
        for (size_t i = 0; i < count; ++i) {
            // Once a box is held it stays at its least height in later passes.
            if (held[i] || out[i] >= least[i]) continue;
            deficit += least[i] - out[i];
            out[i] = least[i];
            held[i] = true;
        }
        for (size_t i = 0; i < count; ++i) {
            if (!held[i]) surplus += out[i] - least[i];
        }
        // Stops when nobody falls short or nobody has anything left to give. With too little
        // surplus, taken is 1, and the sum then exceeds heights plus spare.
        if (deficit <= 0 || surplus <= 0) return out;
        const double taken = std::min(1.0, deficit / surplus);
        for (size_t i = 0; i < count; ++i) {
            if (!held[i]) out[i] -= (out[i] - least[i]) * taken;
        }
    }
}

}  // namespace

void Window::arrange() {
    // One-line boxes grow with their zoomed letters; what lies below them in
    // the same parent moves down by as much and has that much less height to
    // share. A column's boxes grow one under the other.
    struct Parent {
        int extra = 0;   // the one-line boxes' extra height
        int bottom = 0;  // the line under them
        std::vector<const ControlDef*> column;
        bool placed = false;
        std::vector<std::pair<int, int>> moves;  // a column box's form bottom, how far what lies below it moves
        std::map<std::string, int> heights;      // the column boxes' new heights
    };
    std::map<std::string, Parent> parents;
    for (const ControlDef& def : form_.controls) {
        // Controls are grouped by their parent's name. An empty name means the window itself,
        // because control("") returns the window.
        Parent& parent = parents[def.parent];
        if (def.stretch.column) parent.column.push_back(&def);
        if (def.kind != ControlKind::EditBox || !def.zooms) continue;
        // Only zooming edit boxes add to the row; the row's extra is the largest among them.
        parent.extra = std::max(parent.extra, zoomedExtraHeight(control(def.name)));
        parent.bottom = std::max(parent.bottom, def.top + def.height);
    }
    auto growthOf = [&](const std::string& parent) {
        const ControlDef* def = definition(parent);
        // How much the parent has grown past its form size. For the window, or a parent with no
        // definition, the window's own growth is used.
        return def ? control(def->name)->size() - QSize(def->width, def->height)
                   : size() - QSize(form_.width, form_.height);
    };
    // Placed once its parent is: the column's heights and the moves they make.
    auto placeColumn = [&](const std::string& name, Parent& parent) {
        parent.placed = true;
        if (parent.column.empty()) return;
        std::vector<double> heights, shares, least;
        for (const ControlDef* def : parent.column) {
            heights.push_back(def->height);
            shares.push_back(def->stretch.height);
            least.push_back(leastHeight(control(def->name)));
        }
        // The column gives up the row's extra only if its first box starts below the row's line.
        const bool below = parent.extra > 0 && parent.column.front()->top >= parent.bottom;
        const auto shared = shareOut(heights, shares, least, growthOf(name).height() - (below ? parent.extra : 0));
        double grown = 0;
        int movedAbove = 0;
        for (size_t i = 0; i < shared.size(); ++i) {
            const ControlDef* def = parent.column[i];
            grown += shared[i] - def->height;
            // Growth is rounded cumulatively so rounding errors do not build up; e.g. 10.4 and
            // 10.4 give moves of 10 and 21, so heights gain 10 and 11.
            const int moved = int(std::lround(grown));
            parent.heights[def->name] = def->height + moved - movedAbove;
            // Records the box's form bottom and how far everything under it moves.
            parent.moves.push_back({def->top + def->height, moved});
            movedAbove = moved;
        }
    };
    for (const ControlDef& def : form_.controls) {
        QWidget* widget = control(def.name);
        // Skips names with no widget, the window itself, and widgets whose kPlacedByProgram
        // property is set.
        if (!widget || widget == this || widget->property(kPlacedByProgram).toBool()) continue;
        Parent& parent = parents[def.parent];
        if (!parent.placed) placeColumn(def.parent, parent);
        const QSize growth = growthOf(def.parent);
        const bool below = parent.extra > 0 && def.top >= parent.bottom;
        const int rowMove = below ? parent.extra : 0;
        int columnMove = 0;
        for (const auto& [bottom, moved] : parent.moves) {
            // Takes the move of the last listed column box whose form bottom is at or above this
            // control's top.
            if (bottom <= def.top) columnMove = moved;
        }
        const Stretch& s = def.stretch;
        const double spare = growth.height() - rowMove;
        // Stretch factors take a share of the growth; e.g. a height factor of 0.5 with 40 spare
        // adds 20.
        int height = def.height + int(std::lround(s.height * spare));
        if (s.column) height = parent.heights[def.name];
        // A zooming edit box adds its own extra height on top of its stretched height.
        if (def.kind == ControlKind::EditBox && def.zooms) height += zoomedExtraHeight(widget);
        widget->setGeometry(def.left + int(std::lround(s.left * growth.width())),
                            def.top + int(std::lround(s.top * spare)) + rowMove + columnMove,
                            def.width + int(std::lround(s.width * growth.width())), height);
    }
}

void Window::watchWheel(QWidget* control) {
    // A scroll area receives wheel events on its viewport, so the viewport gets the filter as
    // well.
    control->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) area->viewport()->installEventFilter(this);
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize event at a size already arranged is skipped.
    if (size() == arranged_) return;
    arranged_ = size();
    arrange();
    if (onResized) onResized();
}

bool Window::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // A touchpad sends the wheel's notches in small parts.
            wheelDelta_ += wheel->angleDelta().y();
            // E.g. touchpad deltas of 40, 40 and 40 make one step on the third and leave 0.
            // Integer division truncates toward zero, so -200 makes -1 step and keeps -80.
            const int steps = wheelDelta_ / QWheelEvent::DefaultDeltasPerStep;
            wheelDelta_ -= steps * QWheelEvent::DefaultDeltasPerStep;
            if (steps != 0 && onZoomGesture) onZoomGesture(steps);
            // Ctrl with the wheel is consumed even before a whole step adds up, so the control
            // itself never scrolls or zooms.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget* Window::control(const std::string& name) const {
    // An empty name means the window itself.
    if (name.empty()) return const_cast<Window*>(this);
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

QToolBar* Window::toolbar(const std::string& name) const {
    return qobject_cast<QToolBar*>(control(name));
}

const std::vector<QAction*>& Window::toolButtons(const std::string& toolbar) const {
    // An unknown toolbar gives a shared empty list, not null.
    static const std::vector<QAction*> none;
    auto it = toolButtons_.find(toolbar);
    return it == toolButtons_.end() ? none : it->second;
}

void Window::addToolbar(const std::string& name, QToolBar* bar, std::vector<QAction*> buttons) {
    // Toolbars are entered in controls_, so that control and toolbar find them by name.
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
        // Collects every CategoryTree among the named controls, in name order.
        if (auto* tree = qobject_cast<CategoryTree*>(widget)) out.push_back(tree);
    }
    return out;
}

void Window::closeEvent(QCloseEvent* event) {
    // The close box runs the same path as closeWindow; the toolkit deletes us.
    event->ignore();
    // The close is always ignored here. onCloseBox runs the close path unless closing is already
    // set.
    if (!closing && onCloseBox) onCloseBox();
}

// --- typing keys ----------------------------------------------------------------

namespace {

class TypingKeysFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // Accepting the ShortcutOverride makes Qt deliver the key press to the box instead of
        // firing a shortcut; the key press itself then does the undo or redo.
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        const QKeyCombination keys = static_cast<QKeyEvent*>(event)->keyCombination();
        const bool undo = keys == (Qt::CTRL | Qt::Key_Z);
        const bool redo = keys == (Qt::CTRL | Qt::Key_Y) || keys == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        auto* edit = qobject_cast<QLineEdit*>(object);
        auto* memo = qobject_cast<QPlainTextEdit*>(object);
        const bool editable = (edit && !edit->isReadOnly()) || (memo && !memo->isReadOnly());
        // Other keys, and boxes that are read-only or not text boxes, pass through.
        if ((!undo && !redo) || !editable) return false;
        // Claimed before any shortcut sees the keys, then acted on here.
        event->accept();
        if (event->type() == QEvent::KeyPress) {
            if (edit) undo ? edit->undo() : edit->redo();
            if (memo) undo ? memo->undo() : memo->redo();
        }
        return true;
    }
};

}  // namespace

void keepTypingKeys(QWidget* box) {
    // One filter is shared by every box and is parented to the application, so it lives as long as
    // the application does.
    static auto* filter = new TypingKeysFilter(QCoreApplication::instance());
    box->installEventFilter(filter);
}

// --- tooltips -----------------------------------------------------------------

namespace {

class ToolTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning true for ToolTip events drops them; every other event passes through.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

}  // namespace

void suppressToolTip(QWidget* widget) {
    static auto* filter = new ToolTipFilter(QCoreApplication::instance());
    widget->installEventFilter(filter);
}

// --- pictures -----------------------------------------------------------------

std::vector<QPixmap> bookPictures() {
    auto picture = [](auto draw) {
        // Each picture is a transparent 16 by 16 pixmap. The painter ends at the closing brace,
        // before the pixmap is returned.
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            draw(p);
        }
        return pixmap;
    };
    // The order fixes the image numbers 0 to 3 that tree items refer to.
    return {
        // 0: a standing book with its cover open
        picture([](QPainter& p) {
            p.setPen(QColor(120, 30, 20));
            p.setBrush(QColor(200, 50, 40));
            p.drawRect(2, 2, 6, 12);
            p.setBrush(QColor(255, 250, 235));
            p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 4), QPoint(14, 15), QPoint(8, 14)}));
        }),
        // 1: a closed red book
        picture([](QPainter& p) {
            p.setPen(QColor(120, 30, 20));
            p.setBrush(QColor(205, 45, 35));
            p.drawRect(3, 1, 10, 14);
            p.setPen(QColor(255, 220, 120));
            p.drawLine(5, 4, 11, 4);
            p.drawLine(5, 6, 11, 6);
        }),
        // 2: a half-opened book
        picture([](QPainter& p) {
            p.setPen(QColor(90, 60, 30));
            p.setBrush(QColor(255, 250, 235));
            p.drawPolygon(QPolygon({QPoint(1, 5), QPoint(8, 7), QPoint(8, 14), QPoint(1, 12)}));
            p.setBrush(QColor(60, 120, 200));
            p.drawPolygon(QPolygon({QPoint(8, 7), QPoint(14, 2), QPoint(14, 9), QPoint(8, 14)}));
        }),
        // 3: a book lying open
        picture([](QPainter& p) {
            p.setPen(QColor(90, 60, 30));
            p.setBrush(QColor(255, 250, 235));
            p.drawPolygon(QPolygon({QPoint(0, 4), QPoint(8, 6), QPoint(8, 13), QPoint(0, 11)}));
            p.drawPolygon(QPolygon({QPoint(8, 6), QPoint(15, 4), QPoint(15, 11), QPoint(8, 13)}));
            p.setPen(QColor(150, 150, 150));
            p.drawLine(2, 7, 6, 8);
            p.drawLine(10, 8, 14, 7);
        }),
    };
}

QPixmap searchPicture(const QString& caption) {
    // A 46 by 21 pixmap with a lens drawn at the left and the caption in the 29 pixels to its
    // right.
    QPixmap pm(46, 21);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 140), 2));
    p.drawEllipse(QPointF(8, 9), 4.5, 4.5);
    p.drawLine(QPointF(11.5, 12.5), QPointF(15, 16));
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(17, 0, 29, 21), Qt::AlignVCenter | Qt::AlignLeft, caption);
    return pm;
}

}  // namespace soravel
