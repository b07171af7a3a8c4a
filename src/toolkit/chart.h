// Bars of nutrient figures, drawn by the program itself: in a Chart control,
// and as an image inside a page. Both draw with one function, in the zoom's
// letters, the figures written beside each bar.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace soravel {

struct ChartBar {
    std::string label;   // what the bar measures: 钙
    std::string series;  // whose it is where several stand together (a food); empty for one
    double amount = 0;
    std::string unit;
    std::optional<double> percent;  // of the daily reference intake; nothing where none is known
};

// Bars of one label stand together, in the order given. A bar's length is its
// percent (full at 100 %); without one, its share of the largest amount of its
// label, when the label has several bars.
void setChartBars(const std::string& window, const std::string& chart, std::vector<ChartBar> bars);
// Where a page's HTML shows its chart: <img src="chart:bars">.
inline constexpr const char* kPageChartImage = "chart:bars";
// The page's chart, set after its HTML, which drops the chart before.
void setPageChart(const std::string& window, const std::string& page, std::vector<ChartBar> bars);
// The bars a Chart control shows, or those of a page's chart.
std::vector<ChartBar> chartBars(const std::string& window, const std::string& control);
// An amount as the chart writes it: at most two decimals.
std::string chartAmountText(double amount);

}  // namespace soravel
