/*
 * Draws the toolkit's hand-painted controls and their helpers: a gradient picture button, a focus
 * ring, a framed caption, fixed-width status parts, a result table whose delegate highlights text
 * between 【 and 】, and a page view that zooms its HTML. Sizes given in the forms' unzoomed pixels
 * go through zoomed(). Status widths, column width and the page's own letter sizes keep their
 * unzoomed value, so each new zoom is computed from that value rather than from the last zoomed
 * one. PageView hands links to onPageLink or onOutsideLink. Event filters shared by all widgets
 * keep undo keys working in text boxes and hide tooltips, and small pixmaps for books and the
 * search button are drawn in code.
 */
#include "toolkit/widgets.h"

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

#include "toolkit/chart_view.h"
#include "toolkit/toolkit_internal.h"

namespace soravel {

// --- PictureButton ------------------------------------------------------------

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // WA_Hover repaints the button when the pointer enters or leaves, so underMouse() in
    // paintEvent follows the pointer.
    setAttribute(Qt::WA_Hover);
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QColor top(255, 236, 222), bottom(240, 170, 140), ink(90, 40, 20);
    // The colours are chosen in this order: disabled, then pressed, then hovered. A pressed button
    // swaps its gradient so that it looks sunk.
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
    QFont font = this->font();
    font.setBold(isDown() || underMouse());
    p.setFont(font);
    p.setPen(ink);
    // When pressed, the text moves one pixel right and one pixel down, along with the gradient
    // swap.
    p.drawText(r.translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(ink, 1, Qt::DotLine));
        // The focus box is inset by 1.5, so its 1-pixel antialiased line falls on whole pixels.
        p.drawRect(r.adjusted(1.5, 1.5, -1.5, -1.5));
    }
}

// --- FocusRing ----------------------------------------------------------------

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 110, 190), 2));
    // The rectangle is inset by half the 2-pixel pen, so the whole line stays inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
}

// --- CaptionedFrame -----------------------------------------------------------

void CaptionedFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The caption's letters sit in the top rows, clear of controls placed a
    // little lower, as the forms' positions expect.
    const QRect ink = fontMetrics().tightBoundingRect(QStringLiteral("国"));
    const QColor face = palette().color(QPalette::Window);
    // The frame's top edge runs through the middle of the caption's ink; ink 12 pixels tall puts
    // it at y = 7. The right and bottom leave two pixels for the light copy drawn one pixel lower
    // right.
    const QRect frame = rect().adjusted(0, 1 + ink.height() / 2, -2, -2);
    p.setPen(face.darker(140));
    p.drawRect(frame);
    p.setPen(face.lighter(120));
    p.drawRect(frame.translated(1, 1));
    if (title().isEmpty()) return;
    const int width = fontMetrics().horizontalAdvance(title());
    // The window colour is painted behind the caption, from x = 7 to two pixels past its text, to
    // break the frame lines there.
    p.fillRect(QRect(7, 0, width + 4, ink.height() + 2), face);
    p.setPen(palette().color(QPalette::WindowText));
    // ink.top() is the glyph's top measured from the baseline and is negative, so a baseline at 1
    // - ink.top() puts the top of the ink at y = 1.
    p.drawText(QPoint(9, 1 - ink.top()), title());
}

// --- StatusParts --------------------------------------------------------------

StatusParts::StatusParts(QWidget* parent, const std::vector<StatusPart>& parts) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    layout->setSpacing(0);
    for (const auto& part : parts) {
        auto* label = new QLabel(QString::fromStdString(part.text), this);
        // The label gets the zoomed width, while the form's own width is kept in widths_ at the
        // same index, so fitToZoom recomputes from the original.
        label->setFixedWidth(zoomed(part.width));
        widths_.push_back(part.width);
        label->setFrameShape(QFrame::StyledPanel);
        label->setFrameShadow(QFrame::Sunken);
        // A framed label indents its text by default, which cuts the last
        // character of a part whose text fills its fixed width.
        label->setIndent(0);
        layout->addWidget(label);
        labels_.push_back(label);
    }
    // The stretch keeps the parts packed at the left, whatever the bar's width.
    layout->addStretch();
}

void StatusParts::fitToZoom() {
    for (size_t i = 0; i < labels_.size(); ++i) labels_[i]->setFixedWidth(zoomed(widths_[i]));
}

void StatusParts::setPart(int part, const QString& text) {
    // An index out of range is ignored here; part() likewise gives an empty text for one.
    if (part >= 0 && part < static_cast<int>(labels_.size())) labels_[static_cast<size_t>(part)]->setText(text);
}

QString StatusParts::part(int part) const {
    return part >= 0 && part < static_cast<int>(labels_.size()) ? labels_[static_cast<size_t>(part)]->text()
                                                                : QString();
}

// --- the result list --------------------------------------------------------------

void ResultModel::setRows(std::vector<std::vector<std::string>> rows) {
    // This is a full reset: attached views drop their selection and current row along with the old
    // rows.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const auto& row = rows_[static_cast<size_t>(index.row())];
    const auto column = static_cast<size_t>(index.column());
    // A row may be shorter than the columns; its missing cells show empty.
    return column < row.size() ? QString::fromStdString(row[column]) : QString();
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal display captions are given; any other role, orientation or section gives an
    // empty value.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= columns_.size())
        return {};
    return columns_[section];
}

ResultList::ResultList(QWidget* parent, const std::vector<std::string>& columns, std::function<void(int row)> activated,
                       std::function<void(int row)> chosen)
    : QTableView(parent) {
    QStringList captions;
    for (const auto& c : columns) captions << QString::fromStdString(c);
    model_ = new ResultModel(this, captions);
    setModel(model_);
    // Every cell is drawn by MarkedTextDelegate, which highlights the 【】 parts.
    setItemDelegate(new MarkedTextDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    // The style's default column width is saved before fitToLetters changes it, and it serves as
    // the base that is scaled later.
    columnWidth_ = horizontalHeader()->defaultSectionSize();
    fitToLetters();
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    // The caller's callback gets only the row number of the activated index.
    connect(this, &QAbstractItemView::activated, this,
            [activated](const QModelIndex& index) { activated(index.row()); });
    // Filling the list leaves no row current; only a row the reader reaches counts.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [chosen](const QModelIndex& current) {
        if (current.isValid()) chosen(current.row());
    });
}

// Fonts change with the zoom, so rows and columns are refitted after Qt has handled the change.
void ResultList::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) fitToLetters();
}

void ResultList::fitToLetters() {
    // Rows are the letters' height plus 6. Columns scale with the font's pixel size, so a font
    // twice kLetterPixels gives columns twice the saved width, using integer division.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultSectionSize(columnWidth_ * font().pixelSize() / kLetterPixels);
}

void MarkedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem look = option;
    initStyleOption(&look, index);
    const QString text = look.text;
    look.text.clear();
    // The style draws the cell's background, selection and focus with its text removed; the text
    // is then drawn here piece by piece.
    look.widget->style()->drawControl(QStyle::CE_ItemViewItem, &look, painter, look.widget);
    const QRect area = look.rect.adjusted(4, 0, -4, 0);
    painter->save();
    painter->setClipRect(area);
    const QFontMetrics metrics(look.font);
    int x = area.left();
    // The baseline centres the span from the letters' ascent to their descent within the row.
    const int baseline = area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
    const bool selected = look.state & QStyle::State_Selected;
    bool marked = false;
    // The text is split at each 【, and each part at 】; the brackets themselves are never drawn.
    // "ab【cd】ef" gives the parts "ab" and "cd】ef", and only "cd" is marked yellow.
    for (const QString& part : text.split(QChar(0x3010))) {    // 【
        const QStringList pieces = part.split(QChar(0x3011));  // 】
        for (int i = 0; i < pieces.size(); ++i) {
            // Text before the first 【 is never marked, and a 【 with no 】 after it leaves its text
            // plain.
            const bool mark = marked && i == 0 && pieces.size() > 1;
            const int width = metrics.horizontalAdvance(pieces[i]);
            if (mark) painter->fillRect(QRect(x, area.top() + 2, width, area.height() - 4), QColor(255, 225, 90));
            // Marked pieces are black on yellow even in a selected row; others take the palette's
            // text colour for the row's state.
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
constexpr int kPagePoints = QTextFormat::UserProperty + 2;

}  // namespace

PageView::PageView(QWidget* parent) : QTextBrowser(parent) {
    // The page scales its own letters from the size at 100 %.
    QFont letters = font();
    letters.setPixelSize(kLetterPixels);
    setFont(letters);
    // The view uses a ChartDocument, which setZoom casts document() back to.
    setDocument(new ChartDocument(this));
    document()->setUndoRedoEnabled(false);
    // QTextBrowser does not follow links itself; anchorClicked is routed to followLink below.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) { followLink(link); });
}

void PageView::followLink(const QUrl& link) {
    const QString scheme = link.scheme().toLower();
    // With onPageLink set, every link goes there as its place in links(), the first entry whose
    // address equals the clicked one. A link not found does nothing, and the branches below are
    // skipped.
    if (onPageLink) {
        const auto all = links();
        const auto found = std::find_if(all.begin(), all.end(), [&](const auto& l) { return QUrl(l.second) == link; });
        if (found != all.end()) onPageLink(int(found - all.begin()));
    } else if (link.isRelative() || scheme == "qrc") {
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
    // The place is kept as a fraction of the scroll range. A value of 300 out of a maximum of 1200
    // is 0.25; if the larger letters raise the maximum to 2400, the bar is set to 600. A page that
    // doesn't scroll keeps 0.
    const double place = bar->maximum() > 0 ? double(bar->value()) / bar->maximum() : 0;
    scaleLetters();
    auto* charts = static_cast<ChartDocument*>(document());
    // The charts are redrawn only when the document holds bars.
    if (!charts->bars().empty()) charts->redraw(chartWidth(*this));
    bar->setValue(int(std::lround(place * bar->maximum())));
}

void PageView::showHtml(const QString& html) {
    setHtml(html);
    // setHtml does not go through doSetSource, so a new page is scaled here; at 100 % its own
    // sizes are left as written.
    if (zoom_ != 100) scaleLetters();
}

std::vector<std::pair<QString, QString>> PageView::links() const {
    std::vector<std::pair<QString, QString>> found;
    bool inLink = false;  // the fragment before was part of the same link
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QString href = fragment.charFormat().anchorHref();
            if (href.isEmpty()) {
                inLink = false;
            } else if (inLink && found.back().second == href) {
                found.back().first += fragment.text();
            } else {
                found.emplace_back(fragment.text(), href);
                inLink = true;
            }
        }
        inLink = false;
    }
    return found;
}

void PageView::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    QTextBrowser::doSetSource(name, type);
    // Each newly loaded source is scaled to the current zoom.
    scaleLetters();
}

void PageView::scaleLetters() {
    const double scale = zoom_ / 100.0;
    QTextDocument* page = document();
    QFont font = this->font();
    // The default letters come from the widget's base size; for example, a 12-pixel base at 150 %
    // gives 18.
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
            // Only fragments with a size of their own are changed; the rest follow the default
            // font. The first time, the page's size is copied into kPagePixels or kPagePoints, and
            // later zooms always scale that copy: 20 pixels become 30 at 150 % and 40 at 200 %,
            // not 60.
            if (format.hasProperty(kPagePixels) || format.hasProperty(QTextFormat::FontPixelSize)) {
                if (!format.hasProperty(kPagePixels))
                    format.setProperty(kPagePixels, format.intProperty(QTextFormat::FontPixelSize));
                format.setProperty(QTextFormat::FontPixelSize,
                                   int(std::lround(format.intProperty(kPagePixels) * scale)));
            } else if (format.hasProperty(kPagePoints) || format.hasProperty(QTextFormat::FontPointSize)) {
                if (!format.hasProperty(kPagePoints)) format.setProperty(kPagePoints, format.fontPointSize());
                format.setFontPointSize(format.doubleProperty(kPagePoints) * scale);
            } else {
                continue;
            }
            runs.push_back({fragment.position(), fragment.position() + fragment.length(), format});
        }
    }
    // The formats are gathered first and written after the walk, so the walk reads the document
    // unchanged; the writes are made as one edit.
    QTextCursor cursor(page);
    cursor.beginEditBlock();
    for (const Run& run : runs) {
        cursor.setPosition(run.start);
        cursor.setPosition(run.end, QTextCursor::KeepAnchor);
        cursor.setCharFormat(run.format);
    }
    cursor.endEditBlock();
}

// --- typing keys ----------------------------------------------------------------

namespace {

class TypingKeysFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        const QKeyCombination keys = static_cast<QKeyEvent*>(event)->keyCombination();
        // Ctrl+Z undoes; Ctrl+Y or Ctrl+Shift+Z redoes.
        const bool undo = keys == (Qt::CTRL | Qt::Key_Z);
        const bool redo = keys == (Qt::CTRL | Qt::Key_Y) || keys == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        auto* edit = qobject_cast<QLineEdit*>(object);
        auto* memo = qobject_cast<QPlainTextEdit*>(object);
        const bool editable = (edit && !edit->isReadOnly()) || (memo && !memo->isReadOnly());
        // Other keys, read-only boxes and other widgets pass on untouched.
        if ((!undo && !redo) || !editable) return false;
        // Claimed before any shortcut sees the keys, then acted on here.
        event->accept();
        // An accepted ShortcutOverride stops any shortcut for these keys, and the key then comes
        // back as a KeyPress, which does the undo or redo here.
        if (event->type() == QEvent::KeyPress) {
            if (edit) undo ? edit->undo() : edit->redo();
            if (memo) undo ? memo->undo() : memo->redo();
        }
        return true;
    }
};

}  // namespace

void keepTypingKeys(QWidget* box) {
    // One filter serves every box; it is made on the first call and owned by the application
    // object.
    static auto* filter = new TypingKeysFilter(QCoreApplication::instance());
    box->installEventFilter(filter);
}

// --- tooltips -----------------------------------------------------------------

namespace {

class ToolTipFilter : public QObject {
public:
    using QObject::QObject;

protected:
    // Every ToolTip event is swallowed, so the widget shows no tooltip, while all other events
    // pass through.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

}  // namespace

void suppressToolTip(QWidget* widget) {
    // One filter is shared by every widget, made on first use and owned by the application object.
    static auto* filter = new ToolTipFilter(QCoreApplication::instance());
    widget->installEventFilter(filter);
}

// --- pictures -----------------------------------------------------------------

std::vector<QPixmap> bookPictures() {
    // Each picture is 16 × 16 on a transparent ground; the painter is closed in its own scope
    // before the pixmap is returned.
    auto picture = [](auto draw) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        {
            QPainter p(&pixmap);
            draw(p);
        }
        return pixmap;
    };
    // Callers take the pictures by position; the comments below give each picture's index.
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

QSize searchPictureSize() {
    // The picture's design size of 46 × 21 pixels, passed through the zoom.
    return QSize(zoomed(46), zoomed(21));
}

QPixmap searchPicture(const QString& caption) {
    QPixmap pm(searchPictureSize());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is drawn in 46 × 21 design units and scaled to the zoomed size. If the zoom
    // doubles sizes, the scale is 2 and the 12-pixel caption draws at 24.
    p.scale(pm.width() / 46.0, pm.height() / 21.0);
    p.setPen(QPen(QColor(70, 70, 140), 2));
    p.drawEllipse(QPointF(8, 9), 4.5, 4.5);
    p.drawLine(QPointF(11.5, 12.5), QPointF(15, 16));
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::black);
    // The caption fills the 29 units to the right of the lens and is centred vertically.
    p.drawText(QRect(17, 0, 29, 21), Qt::AlignVCenter | Qt::AlignLeft, caption);
    return pm;
}

}  // namespace soravel
