/*
 * Builds the text soravel-db prints about recipe estimates and nutrient figures. estimateText
 * lists each read ingredient, then prints estimateRecipe's totals for the six nutrients in kShown,
 * marking those that leave ingredients out and listing what was not counted. nutrientsCsv writes
 * the facts book as a CSV table, and recipeFigures runs the recipe reader over every supplied
 * source record to measure how often ingredients are read into a food and grams. The helpers in
 * the unnamed namespace only format numbers and CSV cells.
 */
#include "recipe_figures.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "data/recipe_text.h"

namespace soravel {

namespace {

// The figures a recipe's page shows.
constexpr Nutrient kShown[] = {Nutrient::Energy,       Nutrient::Protein, Nutrient::Fat,
                               Nutrient::Carbohydrate, Nutrient::Fibre,   Nutrient::Sodium};

std::string rounded(double value) {
    char text[32];
    // Values of 10 and above print whole, smaller ones with one decimal: 12.6 prints 13 and 3.14
    // prints 3.1.
    std::snprintf(text, sizeof text, value >= 10 ? "%.0f" : "%.1f", value);
    return text;
}

std::string percent(int part, int whole) {
    char text[32];
    // A zero whole gives 0.0% instead of dividing by zero; 7 of 9 gives 77.8%.
    std::snprintf(text, sizeof text, "%.1f%%", whole ? 100.0 * part / whole : 0.0);
    return text;
}

std::string csvCell(const std::string& text) {
    // Only text holding a comma, a double quote or a newline is quoted, with inner quotes doubled:
    // a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

std::string estimateText(const std::vector<Ingredient>& ingredients, const FactsBook& facts) {
    std::string out;
    for (const Ingredient& ingredient : ingredients) {
        // One tab-separated line per ingredient, with "-" where no food or no grams were read.
        out += ingredient.text + "\t" + (ingredient.food.empty() ? "-" : ingredient.food) + "\t" +
               (ingredient.grams ? figureText(*ingredient.grams) + "克" : "-") + "\n";
    }
    const Estimate estimate = estimateRecipe(ingredients, facts);
    out += "全方约含：\n";
    for (Nutrient nutrient : kShown) {
        const NutrientInfo& info = nutrientInfo(nutrient);
        // total and lacking are indexed by the nutrient's enum value, so their order must follow
        // the Nutrient enum.
        const auto& total = estimate.total[static_cast<size_t>(nutrient)];
        // A nutrient with no total prints "-" in place of the rounded figure and unit.
        out += std::string(info.name) + "\t" + (total ? "约" + rounded(*total) + info.unit : "-");
        const auto& lacking = estimate.lacking[static_cast<size_t>(nutrient)];
        // The ingredients left out of this nutrient's total are joined and shown in parentheses
        // after it.
        if (!lacking.empty()) {
            out += "\t（未计";
            for (size_t i = 0; i < lacking.size(); ++i) out += (i ? "、" : "") + lacking[i];
            out += "）";
        }
        out += "\n";
    }
    // The heading appears only when something was left out; each uncounted ingredient then follows
    // with its reason.
    if (!estimate.uncounted.empty()) out += "未计入：\n";
    for (const Ingredient& ingredient : estimate.uncounted) out += ingredient.text + "\t" + ingredient.uncounted + "\n";
    return out;
}

std::string nutrientsCsv(const FactsBook& facts) {
    std::string out = "\xEF\xBB\xBF食物";
    for (const NutrientInfo& info : nutrients()) {
        out += ',';
        out += info.name;
        out += "（";
        out += info.unit;
        out += "）";
    }
    // The last column flags foods not tabulated per 100 g; rows end in CRLF.
    out += ",不列每100克\r\n";
    for (const FoodFacts& food : facts.foods) {
        out += csvCell(food.name);
        // Cells line up with the header only while per100g holds one entry per nutrient in
        // nutrients() order; a missing figure leaves an empty cell so later columns keep their
        // place.
        for (const auto& amount : food.per100g) {
            out += ',';
            if (amount) out += figureText(*amount);
        }
        out += food.notTabulated ? ",是\r\n" : ",\r\n";
    }
    return out;
}

std::string recipeFigures(const std::vector<ContentSource>& sources, const FactsBook& facts) {
    int mentions = 0, read = 0, recipes = 0, whole = 0;
    std::map<std::string, int> misses, reasons;
    const auto count = [&](const std::vector<Ingredient>& ingredients) {
        // An empty ingredient list is not counted as a recipe at all.
        if (ingredients.empty()) return;
        ++recipes;
        bool all = true;
        for (const Ingredient& ingredient : ingredients) {
            // This check comes before the water skip, so an uncounted water line still keeps its
            // recipe out of `whole`.
            if (!ingredient.uncounted.empty()) all = false;
            if (ingredient.food == kWater) continue;
            ++mentions;
            // A mention counts as read only with both a food and grams; 45 read of 60 mentions
            // prints as 75.0%.
            if (!ingredient.food.empty() && ingredient.grams) {
                ++read;
            } else {
                ++misses[ingredientName(ingredient.text) + "：" + ingredient.uncounted];
                // Misses with no food share one reason line; the others are grouped by the
                // reader's uncounted reason.
                ++reasons[ingredient.food.empty() ? "食物书中没有这种食物" : ingredient.uncounted];
            }
        }
        whole += all;
    };
    for (const ContentSource& source : sources) {
        for (const auto& record : source.records) {
            // Records with an empty second field, such as the category rows synthesizeRecords
            // makes, hold no recipe and are skipped.
            if (record[1].empty()) continue;
            if (source.layout == Layout::Therapy) count(readIngredients(record[2], facts));
            if (source.layout == Layout::Food) {
                // Each small recipe in the food book's field counts as a recipe of its own.
                for (const std::string& recipe : smallRecipes(record[5])) count(readSmallRecipe(recipe, facts));
            }
        }
    }
    std::vector<std::pair<std::string, int>> commonest(misses.begin(), misses.end());
    // The sort is stable, so misses with equal counts keep the map's key order.
    std::stable_sort(commonest.begin(), commonest.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    std::string out = "ingredient mentions (water left out): " + std::to_string(mentions) + "\n" +
                      "read into a food and grams: " + std::to_string(read) + " (" + percent(read, mentions) + ")\n" +
                      "recipes: " + std::to_string(recipes) + "\n" +
                      "estimate counts every ingredient: " + std::to_string(whole) + " (" + percent(whole, recipes) +
                      ")\nmisses by reason:\n";
    for (const auto& [reason, n] : reasons) out += "  " + std::to_string(n) + "\t" + reason + "\n";
    out += "commonest misses:\n";
    // Only the 30 most frequent misses are listed.
    for (size_t i = 0; i < commonest.size() && i < 30; ++i) {
        out += "  " + std::to_string(commonest[i].second) + "\t" + commonest[i].first + "\n";
    }
    return out;
}

}  // namespace soravel
