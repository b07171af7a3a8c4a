// 营养比较: two to four foods side by side, per 100 g, the highest of each
// nutrient marked, and their bars grouped by nutrient.
#pragma once

#include <string>
#include <vector>

#include "data/facts.h"
#include "toolkit/chart.h"

namespace soravel {

// A caption row of the foods' names, then a row per nutrient any of them has:
// its name and unit, then each food's amount, "—" for none. Where two or more
// foods have a figure, the highest is marked between 【】.
std::vector<std::vector<std::string>> comparisonRows(const std::vector<const FoodFacts*>& foods);
// The foods' bars, those of one nutrient together.
std::vector<ChartBar> comparisonBars(const std::vector<const FoodFacts*>& foods, const FactsBook& facts);

// --- the window ------------------------------------------------------------------

// Opens the window, with `food` in the first box unless it is empty.
void openComparison(const std::string& food);
void suggestFoods(size_t box);
void foodChosen(size_t box, int index);
void showComparison();

}  // namespace soravel
