// The chart's widget, and the page document that draws a chart as an image.
#pragma once

#include <QImage>
#include <QScrollArea>
#include <QTextDocument>
#include <vector>

#include "toolkit/chart.h"

class QTextBrowser;

namespace soravel {

// Scrolls when the bars are taller than its room.
class ChartView : public QScrollArea {
public:
    explicit ChartView(QWidget* parent);
    // Screen readers read the figures from the accessible description.
    void setBars(std::vector<ChartBar> bars);
    const std::vector<ChartBar>& bars() const;

private:
    QWidget* canvas_;
};

// A page's document that keeps its chart, to draw it again at a new zoom.
class ChartDocument : public QTextDocument {
public:
    explicit ChartDocument(QObject* parent) : QTextDocument(parent) {}
    void setBars(std::vector<ChartBar> bars, int width);
    const std::vector<ChartBar>& bars() const { return bars_; }
    // Draws the chart in the page's letters, `width` pixels wide.
    void redraw(int width);

protected:
    QVariant loadResource(int type, const QUrl& name) override;

private:
    std::vector<ChartBar> bars_;
    QImage image_;
};

// How wide the page's chart is drawn.
int chartWidth(const QTextBrowser& page);

}  // namespace soravel
