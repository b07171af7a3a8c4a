/*
 * Builds the nutrient figures for the 营养图 window and for the reading page's chart from the facts
 * book. portions lists 100 g first and then each household unit. nutrientBars scales each per-100
 * g figure to a portion's grams and compares it with the daily reference intake. figureTable turns
 * those bars into text rows. openNutrientChart stores the main window's food name in chartFood,
 * and showChosenPortion later reads that name back to redraw whichever list row is chosen.
 */
#include "browse/nutrient_chart.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "data/catalogue.h"
#include "forms/names.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

// The food the 营养图 window shows.
std::string chartFood;

}  // namespace

// The book is cached in statics and read again whenever the working directory differs from the one
// it was read in. A read that fails becomes an empty FactsBook.
const FactsBook& factsInUse() {
    static std::unique_ptr<FactsBook> facts;
    static std::filesystem::path readIn;
    if (!facts || readIn != std::filesystem::current_path()) {
        readIn = std::filesystem::current_path();
        facts = std::make_unique<FactsBook>(readFactsBook(factsBook().alias).value_or(FactsBook{}));
    }
    return *facts;
}

void openNutrientChart() {
    chartFood = text(kMainWindow, kFoodName);
    loadWindow(kChartWindow, kMainWindow);
    const FoodFacts* food = factsInUse().food(chartFood);
    if (!food || food->notTabulated) {
        setText(kChartWindow, kChartTitle, chartFood + "：没有每100克的营养数据。");
        setListRows(kChartWindow, kPortionList, {});
        setChartBars(kChartWindow, kNutrientChart, {});
        return;
    }
    std::vector<ListRow> rows;
    // Rows follow the order of portions(), so a list row number is also an index into portions();
    // showChosenPortion depends on this.
    for (const Portion& portion : portions(*food)) rows.push_back({portion.caption, false});
    setListRows(kChartWindow, kPortionList, rows);
    showChosenPortion();
}

void showChosenPortion() {
    const FoodFacts* food = factsInUse().food(chartFood);
    if (!food) return;
    const std::vector<Portion> all = portions(*food);
    const int row = chosenRow(kChartWindow, kPortionList);
    // Any row outside 1 to size-1, including a negative one, falls back to index 0, the 100 g
    // portion. For example, row 3 with two units (size 3) gives 0.
    const Portion& shown = all[row > 0 && row < static_cast<int>(all.size()) ? static_cast<size_t>(row) : 0];
    setText(kChartWindow, kChartTitle,
            chartFood + "：" + shown.caption + "的含量，百分比为占成年人每日参考摄入量的比例");
    setChartBars(kChartWindow, kNutrientChart, nutrientBars(*food, factsInUse(), shown.grams));
}

std::vector<Portion> portions(const FoodFacts& food) {
    std::vector<Portion> out{{"", 100, "每100克"}};
    for (const auto& [unit, grams] : food.units)
        out.push_back({unit, grams, "每1" + unit + "（约" + chartAmountText(grams) + "克）"});
    return out;
}

Portion portionOf(const FoodFacts& food, const std::string& unit) {
    const std::vector<Portion> all = portions(food);
    const auto found = std::find_if(all.begin(), all.end(), [&](const Portion& p) { return p.unit == unit; });
    return found == all.end() ? all.front() : *found;
}

std::vector<ChartBar> nutrientBars(const FoodFacts& food, const FactsBook& facts, double grams,
                                   const std::string& series) {
    std::vector<ChartBar> bars;
    for (const NutrientInfo& info : nutrients()) {
        const auto& per100g = food.per100g[static_cast<size_t>(info.nutrient)];
        if (!per100g) continue;
        // Amounts scale linearly: 12 per 100 g at 250 g gives 12 * 250 / 100 = 30.
        ChartBar bar{info.name, series, *per100g * grams / 100, info.unit, {}};
        const ReferenceIntake* intake = facts.intake(info.nutrient);
        // With no intake, or a largest intake of zero or less, percent stays empty.
        if (const double most = intake ? std::max(intake->men, intake->women) : 0; most > 0)
            bar.percent = bar.amount / most * 100;
        bars.push_back(std::move(bar));
    }
    return bars;
}

std::vector<std::vector<std::string>> figureTable(const std::vector<ChartBar>& bars, const std::string& portion) {
    std::vector<std::vector<std::string>> rows{{"营养素", "含量（" + portion + "）", "占每日参考摄入量"}};
    for (const ChartBar& bar : bars) {
        rows.push_back({bar.label, chartAmountText(bar.amount) + " " + bar.unit,
                        bar.percent ? std::to_string(std::lround(*bar.percent)) + "%" : "—"});
    }
    return rows;
}

}  // namespace soravel
