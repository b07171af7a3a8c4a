/*
 * Drives the 营养比较 window. Typing in a food box fills that box's completions from the tabulated
 * foods' names through namesAnswering; typing and choosing both end in showComparison, which turns
 * the boxes into distinct tabulated foods and, for two or more, fills the table from
 * comparisonRows and the chart from comparisonBars. The `offered` array keeps each box's current
 * completions so that foodChosen can turn a chosen index back into a name.
 */
#include "find/nutrient_comparison.h"

#include <algorithm>

#include "browse/nutrient_chart.h"
#include "data/text_rules.h"
#include "find/find.h"
#include "forms/names.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

// The names of the foods with figures, as the boxes offer them.
std::vector<std::string> tabulatedNames(const FactsBook& facts) {
    std::vector<std::string> names;
    for (const FoodFacts& food : facts.foods) {
        // Foods marked notTabulated are left out, so a box never offers a food that showComparison
        // would drop.
        if (!food.notTabulated) names.push_back(food.name);
    }
    return names;
}

// The names each box offers now.
std::array<std::vector<std::string>, kCompareFoodBoxes.size()> offered;

}  // namespace

std::vector<std::vector<std::string>> comparisonRows(const std::vector<const FoodFacts*>& foods) {
    // Row 0 is the caption: the unit label, then one cell per food's name.
    std::vector<std::vector<std::string>> rows{{"（每100克）"}};
    for (const FoodFacts* food : foods) rows[0].push_back(food->name);
    for (const NutrientInfo& info : nutrients()) {
        const auto n = static_cast<size_t>(info.nutrient);
        // most starts at -1, so any amount of zero or more replaces it; having counts the foods
        // with a figure for this nutrient.
        double most = -1;
        int having = 0;
        for (const FoodFacts* food : foods) {
            if (const auto& amount = food->per100g[n]) {
                most = std::max(most, *amount);
                ++having;
            }
        }
        // A nutrient that none of the foods has gets no row.
        if (having == 0) continue;
        std::vector<std::string> row{std::string(info.name) + "（" + info.unit + "）"};
        for (const FoodFacts* food : foods) {
            const auto& amount = food->per100g[n];
            const std::string figure = amount ? chartAmountText(*amount) : "—";
            // Marked only when at least two foods have a figure, and every tie is marked: amounts
            // 3, 5, 5 mark both 5s, while 5, —, — marks nothing.
            row.push_back(amount && having > 1 && *amount == most ? "【" + figure + "】" : figure);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<ChartBar> comparisonBars(const std::vector<const FoodFacts*>& foods, const FactsBook& facts) {
    std::vector<std::vector<ChartBar>> each;
    // Each food's bars are made once, labelled with its name.
    for (const FoodFacts* food : foods) each.push_back(nutrientBars(*food, facts, 100, food->name));
    std::vector<ChartBar> bars;
    // Regrouped nutrient by nutrient, foods in box order within a group; a food with no bar
    // labelled with that nutrient's name is skipped.
    for (const NutrientInfo& info : nutrients()) {
        for (const std::vector<ChartBar>& food : each) {
            const auto bar =
                std::find_if(food.begin(), food.end(), [&](const ChartBar& b) { return b.label == info.name; });
            if (bar != food.end()) bars.push_back(*bar);
        }
    }
    return bars;
}

void openComparison(const std::string& food) {
    loadWindow(kCompareWindow, kMainWindow);
    // An empty name leaves the first box as it was.
    if (!food.empty()) setText(kCompareWindow, kCompareFoodBoxes[0], food);
    showComparison();
}

void suggestFoods(size_t box) {
    const std::string typed = trimSpaces(text(kCompareWindow, kCompareFoodBoxes[box]));
    offered[box].clear();
    if (!typed.empty()) {
        const std::vector<std::string> names = tabulatedNames(factsInUse());
        // namesAnswering gives indexes into names, turned back into the names the box offers.
        for (size_t i : namesAnswering(typed, names)) offered[box].push_back(names[i]);
    }
    setCompletions(kCompareWindow, kCompareFoodBoxes[box], offered[box]);
    // Redrawn on every keystroke, so the table follows whatever the boxes hold.
    showComparison();
}

void foodChosen(size_t box, int index) {
    // The index is into this box's list from its last suggestFoods.
    if (index < 0 || index >= static_cast<int>(offered[box].size())) return;
    setText(kCompareWindow, kCompareFoodBoxes[box], offered[box][static_cast<size_t>(index)]);
    showComparison();
}

void showComparison() {
    const FactsBook& facts = factsInUse();
    std::vector<const FoodFacts*> foods;
    for (Name box : kCompareFoodBoxes) {
        const FoodFacts* food = facts.food(trimSpaces(text(kCompareWindow, box)));
        // An unknown name gives null and is skipped; the same food in two boxes counts once, so A,
        // A, B compares two foods.
        if (food && !food->notTabulated && std::find(foods.begin(), foods.end(), food) == foods.end())
            foods.push_back(food);
    }
    // With fewer than two distinct foods the table and chart are emptied and a prompt is shown.
    if (foods.size() < 2) {
        setText(kCompareWindow, kCompareState, "请在上面输入两到四种食物的名称。");
        setRows(kCompareWindow, kCompareTable, {});
        setChartBars(kCompareWindow, kCompareChart, {});
        return;
    }
    setText(kCompareWindow, kCompareState, "每100克可食部分的含量；【】为各项中最高的。");
    std::vector<std::vector<std::string>> rows = comparisonRows(foods);
    // Each row is padded to one label cell plus one per box, so the table keeps its columns when
    // fewer than four foods are compared.
    for (auto& row : rows) row.resize(kCompareFoodBoxes.size() + 1);
    setRows(kCompareWindow, kCompareTable, std::move(rows));
    setChartBars(kCompareWindow, kCompareChart, comparisonBars(foods, facts));
}

}  // namespace soravel
