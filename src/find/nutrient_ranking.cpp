/*
 * Drives the 营养排行 window. The nutrient, category and portion lists feed showRanking, which calls
 * rankFoods and keeps the result in `shown` so that openRankedFood can turn a table row back into
 * its food. Row 0 of the category list is 全部分类 and row k is the k-th of categories(), worked out
 * again at each showing from the facts in use. openRanking fills the lists only when the window
 * was not open already.
 */
#include "find/nutrient_ranking.h"

#include <algorithm>

#include "browse/browse.h"
#include "browse/nutrient_chart.h"
#include "data/main_state.h"
#include "forms/names.h"
#include "toolkit/chart.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

// The categories of the foods, in the book's order; the list's first row is all of them.
std::vector<std::string> categories(const FactsBook& facts) {
    std::vector<std::string> out;
    for (const FoodFacts& food : facts.foods) {
        // Foods with an empty category add none, and each category appears once, where its first
        // food is.
        if (!food.category.empty() && std::find(out.begin(), out.end(), food.category) == out.end())
            out.push_back(food.category);
    }
    return out;
}

// The foods the window lists, by row.
std::vector<RankedFood> shown;

}  // namespace

std::vector<RankedFood> rankFoods(const FactsBook& facts, Nutrient nutrient, const std::string& category,
                                  bool perUnit) {
    std::vector<RankedFood> ranked;
    for (const FoodFacts& food : facts.foods) {
        const auto& per100g = food.per100g[static_cast<size_t>(nutrient)];
        // A food with no figure for the nutrient, or outside a non-empty category, is skipped.
        if (!per100g || (!category.empty() && food.category != category)) continue;
        const std::vector<Portion> all = portions(food);
        // Per unit needs a second portion; otherwise portion 0 is used.
        if (perUnit && all.size() < 2) continue;
        const Portion& portion = all[perUnit ? 1 : 0];
        // The per-100 g figure is scaled by the portion's grams: 20 per 100 g with a 10 g portion
        // gives 2.
        ranked.push_back({&food, *per100g * portion.grams / 100, portion.caption});
    }
    // Largest first; the stable sort keeps the book's order among equal amounts.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const RankedFood& a, const RankedFood& b) { return a.amount > b.amount; });
    if (ranked.size() > kMostRanked) ranked.resize(kMostRanked);
    return ranked;
}

void openRanking() {
    // Checked before loadWindow, after which the window is open either way; a window already open
    // keeps its choices.
    const bool opened = isWindowOpen(kRankingWindow);
    loadWindow(kRankingWindow, kMainWindow);
    if (opened) return;
    std::vector<ListRow> nutrientRows, categoryRows{{"全部分类", false}};
    for (const NutrientInfo& info : nutrients()) nutrientRows.push_back({info.name, false});
    for (const std::string& category : categories(factsInUse())) categoryRows.push_back({category, false});
    setListRows(kRankingWindow, kRankCategoryList, categoryRows);
    setListRows(kRankingWindow, kRankPortionList, {{"每100克", false}, {"每份（家常单位）", false}});
    setListRows(kRankingWindow, kRankNutrientList, nutrientRows);
    showRanking();
}

void showRanking() {
    const FactsBook& facts = factsInUse();
    const int nutrientRow = chosenRow(kRankingWindow, kRankNutrientList);
    const int categoryRow = chosenRow(kRankingWindow, kRankCategoryList);
    // With no nutrient chosen, or a row out of range, the table is left as it was.
    if (nutrientRow < 0 || nutrientRow >= static_cast<int>(kNutrientCount)) return;
    const NutrientInfo& info = nutrients()[static_cast<size_t>(nutrientRow)];
    const std::vector<std::string> all = categories(facts);
    // Row 0, or a row past the last category, means every category, passed as an empty string.
    const std::string category =
        categoryRow > 0 && categoryRow <= static_cast<int>(all.size()) ? all[static_cast<size_t>(categoryRow - 1)] : "";
    shown = rankFoods(facts, info.nutrient, category, chosenRow(kRankingWindow, kRankPortionList) == 1);
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 0; i < shown.size(); ++i) {
        const RankedFood& r = shown[i];
        rows.push_back({std::to_string(i + 1), r.food->name, r.food->category,
                        chartAmountText(r.amount) + " " + info.unit, r.portion});
    }
    setRows(kRankingWindow, kRankingTable, std::move(rows));
    // The 50 in the text is kMostRanked written out; the two must change together.
    setText(kRankingWindow, kRankCount, "共 " + std::to_string(shown.size()) + " 种（最多列出 50 种）");
}

void openRankedFood(int row) {
    // The row indexes `shown` from the last showRanking.
    if (row < 0 || row >= static_cast<int>(shown.size())) return;
    const FoodFacts& food = *shown[static_cast<size_t>(row)].food;
    showEntryInMainWindow(NamedEntry{Book::Foods, food.category, food.name});
}

}  // namespace soravel
