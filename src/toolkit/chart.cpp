/*
 * Draws the nutrient bar charts, both in a scrolling widget and as an image inside a page's text
 * document, with drawChart doing the drawing in each case. Bars are grouped by runs of equal
 * label. A bar's length comes from its percent of the daily reference intake or, in a group of
 * several, from its share of the group's largest amount, and its figures are written to its right.
 * chartHeight must agree with the rows drawChart lays out, because the canvas takes it as its
 * minimum height and the document as its image height. The widget's accessible description repeats
 * every figure as text.
 */
#include "toolkit/chart.h"

#include <QEvent>
#include <QFontInfo>
#include <QPainter>
#include <QTextBrowser>
#include <algorithm>
#include <cmath>

#include "toolkit/chart_view.h"
#include "toolkit/toolkit_internal.h"

namespace soravel {

namespace {

// Calm colours that stay apart for readers who tell red from green poorly.
const QColor kSeriesColours[] = {QColor(0x3d, 0x6f, 0xa8), QColor(0xd0, 0x84, 0x2c), QColor(0x7a, 0x7a, 0x7a),
                                 QColor(0x8e, 0x5a, 0xa6)};

// Amount 12.5, unit mg and percent 37.6 give "12.5 mg，38%"; the percent is rounded to a whole
// number.
QString barText(const ChartBar& bar) {
    QString text = q(chartAmountText(bar.amount)) + " " + q(bar.unit);
    if (bar.percent) text += QString("，%1%").arg(std::lround(*bar.percent));
    return text;
}

std::vector<std::string> seriesOf(const std::vector<ChartBar>& bars) {
    // The distinct series in order of first appearance; the bars of a single unnamed series give
    // one entry, the empty name, so only a count above one draws a legend.
    std::vector<std::string> series;
    for (const ChartBar& bar : bars) {
        if (std::find(series.begin(), series.end(), bar.series) == series.end()) series.push_back(bar.series);
    }
    return series;
}

int lineHeight(const QFontMetrics& metrics) {
    // Each row is one and a half letter heights tall, leaving room around the bar.
    return metrics.height() * 3 / 2;
}

// Each bar a line, a gap after each label's bars when several stand
// together, and a line naming the series when there are several.
int chartHeight(const std::vector<ChartBar>& bars, const QFont& font) {
    const int line = lineHeight(QFontMetrics(font));
    const size_t series = seriesOf(bars).size();
    // Labels are counted as bars divided by series, which supposes one bar per series for each
    // label; e.g. 6 bars in 2 series with a 24-pixel line give 144 + 24 for the legend + 3 × 8 for
    // the gaps, 192 pixels.
    const int labels = static_cast<int>(bars.size() / std::max<size_t>(series, 1));
    return static_cast<int>(bars.size()) * line + (series > 1 ? line + labels * line / 3 : 0);
}

void drawChart(QPainter& painter, const QRect& area, const std::vector<ChartBar>& bars, const QColor& ink) {
    const QFontMetrics metrics(painter.font());
    const int line = lineHeight(metrics);
    const std::vector<std::string> series = seriesOf(bars);
    int labelWidth = 0, textWidth = 0;
    for (const ChartBar& bar : bars) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(q(bar.label)));
        textWidth = std::max(textWidth, metrics.horizontalAdvance(barText(bar)));
    }
    // The label column is the widest label plus one letter height of space.
    labelWidth += metrics.height();
    const int gap = metrics.height() / 2;
    const int barLeft = area.left() + labelWidth;
    // The bars get what is left after the labels, the widest figure text and a gap, but never less
    // than one letter height.
    const int barRoom = std::max(area.width() - labelWidth - textWidth - gap, metrics.height());
    // A series' colour follows its position among the series, so a fifth series repeats the first
    // colour.
    const auto colourOf = [&](const ChartBar& bar) {
        const auto at = std::find(series.begin(), series.end(), bar.series) - series.begin();
        return kSeriesColours[static_cast<size_t>(at) % std::size(kSeriesColours)];
    };
    painter.setPen(ink);
    int top = area.top();
    if (series.size() > 1) {
        int left = area.left();
        for (const std::string& name : series) {
            // A bar is built here only to look up the series' colour by its name.
            painter.fillRect(QRect(left, top + line / 4, line / 2, line / 2), colourOf({"", name, 0, "", {}}));
            left += line / 2 + gap / 2;
            painter.drawText(QRect(left, top, area.right() - left, line), Qt::AlignVCenter, q(name));
            // Each legend entry is a square, then the name, then one line height of space.
            left += metrics.horizontalAdvance(q(name)) + line;
        }
        top += line;
    }
    // A group is a consecutive run of bars with equal labels; a label that appears again later
    // starts a new group.
    for (size_t first = 0; first < bars.size();) {
        size_t end = first;
        double most = 0;
        for (; end < bars.size() && bars[end].label == bars[first].label; ++end)
            most = std::max(most, bars[end].amount);
        painter.drawText(QRect(area.left(), top, labelWidth, line), Qt::AlignVCenter, q(bars[first].label));
        for (size_t b = first; b < end; ++b) {
            const ChartBar& bar = bars[b];
            // A percent gives the share directly, so 150 % gives 1.5; without one, a bar is
            // measured against the largest amount of its group, so 30 against 60 gives 0.5, and a
            // lone bar with no percent gets 0 and shows only its figures.
            const double share = bar.percent ? *bar.percent / 100 : end - first > 1 && most > 0 ? bar.amount / most : 0;
            // Shares above 1 are cut to the full room, and the bar leaves a sixth of the line
            // above and below it.
            const int length = static_cast<int>(std::lround(std::min(share, 1.0) * barRoom));
            const QRect rect(barLeft, top + line / 6, length, line - line / 3);
            // A share's track shows how far the whole intake would reach.
            if (bar.percent)
                painter.fillRect(QRect(barLeft, rect.top(), barRoom, rect.height()), QColor(0xec, 0xec, 0xec));
            painter.fillRect(rect, colourOf(bar));
            // Past the whole intake the bar stops at full length, its end darker.
            if (share > 1) painter.fillRect(QRect(rect.right() - gap / 2, rect.top(), gap / 2, rect.height()), ink);
            // The figures start one gap past the bar's end, so they follow a short bar closely.
            painter.drawText(QRect(barLeft + length + gap, top, area.right() - barLeft - length - gap, line),
                             Qt::AlignVCenter, barText(bar));
            top += line;
        }
        // With several series, each group is followed by a third of a line, as chartHeight counts.
        if (series.size() > 1) top += line / 3;
        first = end;
    }
}

QString accessibleFigures(const std::vector<ChartBar>& bars) {
    // Every bar's figures, joined with full-width semicolons and each preceded by its series when
    // one is named, for the widget's accessible description.
    QString text;
    for (const ChartBar& bar : bars) {
        if (!text.isEmpty()) text += "；";
        if (!bar.series.empty()) text += q(bar.series) + " ";
        text += q(bar.label) + " " + q(chartAmountText(bar.amount)) + " " + q(bar.unit);
        if (bar.percent) text += QString("，占每日参考摄入量 %1%").arg(std::lround(*bar.percent));
    }
    return text;
}

// The bars' figures, drawn as tall as they need inside the view's scrolling.
class ChartCanvas : public QWidget {
public:
    explicit ChartCanvas(QWidget* parent) : QWidget(parent) {}
    void setBars(std::vector<ChartBar> bars) {
        bars_ = std::move(bars);
        // The minimum height is refitted before repainting, so the scroll area shows a scroll bar
        // when the bars need more room than it has.
        fit();
        update();
    }
    const std::vector<ChartBar>& bars() const { return bars_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        // Half a letter height of margin on every side; fit adds the full letter height that the
        // two margins take together.
        const int margin = fontMetrics().height() / 2;
        drawChart(painter, rect().adjusted(margin, margin, -margin, -margin), bars_, Qt::black);
    }
    void changeEvent(QEvent* event) override {
        // A new font, as at another zoom, changes the line height and so the height needed.
        if (event->type() == QEvent::FontChange) fit();
        QWidget::changeEvent(event);
    }

private:
    void fit() { setMinimumHeight(chartHeight(bars_, font()) + fontMetrics().height()); }
    std::vector<ChartBar> bars_;
};

}  // namespace

std::string chartAmountText(double amount) {
    // Rounded to two decimals and written with exactly two, then trailing zeros and a bare point
    // are dropped: 12.50 gives "12.5", 3.004 gives "3", and 100 gives "100" because the loop stops
    // at the point.
    QString text = QString::number(std::round(amount * 100) / 100, 'f', 2);
    while (text.endsWith('0')) text.chop(1);
    if (text.endsWith('.')) text.chop(1);
    return text.toStdString();
}

ChartView::ChartView(QWidget* parent) : QScrollArea(parent), canvas_(new ChartCanvas(this)) {
    setWidget(canvas_);
    // The canvas follows the view's width, so only its height can outgrow the room.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ChartView::setBars(std::vector<ChartBar> bars) {
    // The description is built from the bars before they are moved into the canvas.
    setAccessibleDescription(accessibleFigures(bars));
    static_cast<ChartCanvas*>(canvas_)->setBars(std::move(bars));
}

const std::vector<ChartBar>& ChartView::bars() const {
    return static_cast<const ChartCanvas*>(canvas_)->bars();
}

void ChartDocument::setBars(std::vector<ChartBar> bars, int width) {
    bars_ = std::move(bars);
    redraw(width);
}

void ChartDocument::redraw(int width) {
    const QFont font = defaultFont();
    // Width and chart height are each at least one pixel, so an empty chart still makes a valid
    // image; it is drawn without margin, in the document's default font.
    QImage image(std::max(width, 1), std::max(chartHeight(bars_, font), 1), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    drawChart(painter, image.rect(), bars_, Qt::black);
    painter.end();
    image_ = image;
    // The image is registered under the chart's URL and the whole document is marked for relayout,
    // so the img element shows the new image at its new size.
    addResource(QTextDocument::ImageResource, QUrl(kPageChartImage), image_);
    markContentsDirty(0, characterCount());
}

QVariant ChartDocument::loadResource(int type, const QUrl& name) {
    // A request for the chart's URL is answered with the kept image, so the document finds the
    // chart again whenever it asks; other names go to QTextDocument.
    if (name == QUrl(kPageChartImage)) return image_;
    return QTextDocument::loadResource(type, name);
}

void setChartBars(const std::string& window, const std::string& chart, std::vector<ChartBar> bars) {
    // A name that finds nothing, or finds a control that is not a ChartView, is ignored.
    if (auto* view = dynamic_cast<ChartView*>(findControl(window, chart))) view->setBars(std::move(bars));
}

void setPageChart(const std::string& window, const std::string& page, std::vector<ChartBar> bars) {
    auto* view = dynamic_cast<QTextBrowser*>(findControl(window, page));
    // Only a browser whose document is a ChartDocument takes the bars, drawn at the width its font
    // gives.
    if (auto* document = view ? dynamic_cast<ChartDocument*>(view->document()) : nullptr)
        document->setBars(std::move(bars), chartWidth(*view));
}

std::vector<ChartBar> chartBars(const std::string& window, const std::string& control) {
    QWidget* widget = findControl(window, control);
    // A Chart control is tried first, then a page with a chart document; anything else gives no
    // bars.
    if (auto* view = dynamic_cast<ChartView*>(widget)) return view->bars();
    auto* page = dynamic_cast<QTextBrowser*>(widget);
    if (auto* document = page ? dynamic_cast<ChartDocument*>(page->document()) : nullptr) return document->bars();
    return {};
}

// A 16-pixel font, for example, gives a chart 544 pixels wide.
int chartWidth(const QTextBrowser& page) {
    // As wide as some thirty-four letters of the page, which the zoom widens
    // as it widens the page itself, so the chart fits the page at every zoom.
    return QFontInfo(page.document()->defaultFont()).pixelSize() * 34;
}

}  // namespace soravel
