// A food's nutrients as the chart shows them: the amounts in a portion and
// their shares of the daily reference intake, and the portions to choose from.
#pragma once

#include <string>
#include <vector>

#include "browse/page_html.h"
#include "data/facts.h"
#include "toolkit/chart.h"

namespace soravel {

struct Portion {
    std::string unit;  // empty for 100 g
    double grams = 100;
    std::string caption;  // 每100克, 每1片（约5克）
};

// 100 g first, then the food's household units.
std::vector<Portion> portions(const FoodFacts& food);
// The portion of that unit, else 100 g.
Portion portionOf(const FoodFacts& food, const std::string& unit);

// A bar per nutrient the food has a figure for, in nutrients() order, as
// much as `grams` holds; `series` names whose bars they are in a comparison.
// The share is of the larger intake where men's and women's differ.
std::vector<ChartBar> nutrientBars(const FoodFacts& food, const FactsBook& facts, double grams,
                                   const std::string& series = {});

// The facts book of the data folder in use, read once; empty when it does not open.
const FactsBook& factsInUse();

// 营养图: the window of the bars of the food the main window shows, in the
// portion its list chooses.
void openNutrientChart();
void showChosenPortion();

// The bars' figures as a table: a caption row, then a row per bar.
std::vector<std::vector<std::string>> figureTable(const std::vector<ChartBar>& bars, const std::string& portion);

}  // namespace soravel
