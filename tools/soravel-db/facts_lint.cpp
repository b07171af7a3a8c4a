/*
 * Checks the facts book against the food book's prose. lintFacts finds each facts food by name
 * among the food rows and demands its first four nutrients or the notTabulated flag. It then
 * compares each figure that proseFigures reads from the row's field 2 with the stored per100g
 * value through agrees, and finally reports named food rows that no facts food has. For every
 * nutrient name, proseFigures reads an optional 约, a number, an optional ～ range, an optional 万
 * and a unit.
 */
#include "facts_lint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace soravel {

namespace {

// What may stand right before a figure's nutrient: the figures of the food
// itself follow punctuation or 含; "青尖椒维生素C约60毫克" is another food's.
constexpr std::string_view kBefore[] = {"，", "；", "：", "、", "。", "含"};
constexpr std::string_view kUnits[] = {"千卡", "毫克", "微克", "克"};

// One figure read from the prose; text is the quoted span, from the nutrient name through the
// unit, used in messages.
struct ProseFigure {
    Nutrient nutrient;
    double low = 0, high = 0;  // equal unless a range
    double step = 1;           // the last written place: 0.1 for "7.7"
    std::string unit;
    std::string text;
};

double readNumber(std::string_view& text, double& step) {
    size_t n = 0;
    while (n < text.size() && (std::isdigit(static_cast<unsigned char>(text[n])) || text[n] == '.')) ++n;
    const std::string number(text.substr(0, n));
    const size_t point = number.find('.');
    step = point == std::string::npos ? 1 : std::pow(10.0, -static_cast<double>(number.size() - point - 1));
    text.remove_prefix(n);
    return std::atof(number.c_str());
}

std::vector<ProseFigure> proseFigures(const std::string& prose) {
    std::vector<ProseFigure> figures;
    for (const NutrientInfo& info : nutrients()) {
        const std::string_view name = info.name;
        // Each occurrence of each name is tried. A name at the very start of the prose needs no
        // preceding mark.
        for (size_t at = prose.find(name); at != std::string::npos; at = prose.find(name, at + 1)) {
            const std::string_view before = std::string_view(prose).substr(0, at);
            if (at > 0 && std::none_of(std::begin(kBefore), std::end(kBefore),
                                       [&](std::string_view b) { return before.ends_with(b); })) {
                continue;
            }
            std::string_view rest = std::string_view(prose).substr(at + name.size());
            // A following ASCII letter means the match is the head of a longer name.
            if (!rest.empty() && std::isalpha(static_cast<unsigned char>(rest.front()))) continue;  // B1 in B12
            const std::string_view start = rest;
            if (rest.starts_with("约")) rest.remove_prefix(std::string_view("约").size());
            if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest.front()))) continue;
            ProseFigure figure{info.nutrient, 0, 0, 1, {}, {}};
            // Only the low end sets step; a range is compared by its ends, not by rounding.
            figure.low = figure.high = readNumber(rest, figure.step);
            if (rest.starts_with("～")) {
                rest.remove_prefix(std::string_view("～").size());
                double step = 1;
                figure.high = readNumber(rest, step);
            }
            if (rest.starts_with("约")) continue;  // "维生素B12约2微克" seen from 维生素B1
            // 万 scales value and step alike: 1.2万 becomes 12000 with step 1000.
            if (rest.starts_with("万")) {
                rest.remove_prefix(std::string_view("万").size());
                figure.low *= 10000;
                figure.high *= 10000;
                figure.step *= 10000;
            }
            for (std::string_view unit : kUnits) {
                if (rest.starts_with(unit)) {
                    figure.unit = unit;
                    rest.remove_prefix(unit.size());
                    break;
                }
            }
            if (figure.unit.empty()) continue;  // a share, "约含钠12%", is no amount per 100 g
            // start.size() - rest.size() is what was consumed after the name, so text runs exactly
            // from the name through the unit.
            figure.text = std::string(name) + std::string(start.substr(0, start.size() - rest.size()));
            figures.push_back(figure);
        }
    }
    return figures;
}

// A single figure matches a value within half its last place, so 7.7 accepts 7.65 to 7.75; the
// 1e-9 absorbs floating-point error at those edges. A range matches inclusively.
bool agrees(const ProseFigure& figure, double value) {
    if (figure.low != figure.high) return value >= figure.low && value <= figure.high;
    return std::abs(value - figure.low) <= figure.step / 2 + 1e-9;
}

}  // namespace

std::vector<std::string> lintFacts(const FactsBook& facts, const ContentSource& foodBook,
                                   const std::string& factsFolder) {
    std::vector<std::string> problems;
    const std::string amounts = factsFolder + "/per100g.toml: ";
    for (const FoodFacts& food : facts.foods) {
        // Matching is by field 1; when a name repeats, the first row is used.
        const auto record = std::find_if(foodBook.records.begin(), foodBook.records.end(),
                                         [&](const std::vector<std::string>& r) { return r[1] == food.name; });
        if (record == foodBook.records.end()) {
            problems.push_back(amounts + food.name + " is not a food of " + foodBook.file);
            continue;
        }
        // The first four entries of nutrients() must all have values; the message calls them
        // energy, protein, fat and carbohydrate.
        const bool macros = std::all_of(nutrients().begin(), nutrients().begin() + 4, [&](const NutrientInfo& info) {
            return food.per100g[static_cast<size_t>(info.nutrient)].has_value();
        });
        if (!macros && !food.notTabulated) {
            problems.push_back(amounts + food.name + " lacks energy, protein, fat or carbohydrate and is not flagged");
        }
        const std::string where =
            foodBook.file + ":" +
            std::to_string(foodBook.lines[static_cast<size_t>(record - foodBook.records.begin())]) + ": " + food.name +
            ": ";
        for (const ProseFigure& figure : proseFigures((*record)[2])) {
            const NutrientInfo& info = nutrientInfo(figure.nutrient);
            // A unit mismatch is reported, and the figure is not compared.
            if (figure.unit != info.unit) {
                problems.push_back(where + figure.text + ": " + info.name + " is given in " + info.unit);
                continue;
            }
            // per100g is indexed by the nutrient's enum value.
            const auto& value = food.per100g[static_cast<size_t>(figure.nutrient)];
            if (!value) {
                problems.push_back(where + figure.text + ": per100g.toml has no " + info.name);
            } else if (!agrees(figure, *value)) {
                problems.push_back(where + figure.text + " disagrees with " + info.name + " = " + figureText(*value));
            }
        }
    }
    for (size_t r = 0; r < foodBook.records.size(); ++r) {
        const std::string& name = foodBook.records[r][1];
        // Rows with empty names are category headings and need no facts.
        if (name.empty()) continue;
        const bool known =
            std::any_of(facts.foods.begin(), facts.foods.end(), [&](const FoodFacts& f) { return f.name == name; });
        if (!known) {
            problems.push_back(foodBook.file + ":" + std::to_string(foodBook.lines[r]) + ": " + name +
                               " has no figures in per100g.toml");
        }
    }
    return problems;
}

}  // namespace soravel
