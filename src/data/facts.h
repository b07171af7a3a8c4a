// The facts book: each food's nutrients per 100 g edible part, its household
// units in grams, the foods' other names, and the adults' daily reference
// intakes. Its sources are content/facts/*.toml; soravel-db builds the book
// from them, one record per fact, and the program reads it back whole.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace soravel {

enum class Nutrient {
    Energy,
    Protein,
    Fat,
    Carbohydrate,
    Fibre,
    VitaminA,
    VitaminC,
    VitaminE,
    Thiamin,
    Riboflavin,
    Niacin,
    Calcium,
    Iron,
    Zinc,
    Potassium,
    Sodium,
    Magnesium,
    Phosphorus,
    Selenium,
    Cholesterol,
};
inline constexpr size_t kNutrientCount = 20;

struct NutrientInfo {
    Nutrient nutrient;
    const char* name;  // as the 营养成分 prose names it: 能量, 维生素B1 …
    const char* unit;  // as the prose writes it: 千卡, 克, 毫克 or 微克
};

// Every nutrient in the order the windows list them.
std::span<const NutrientInfo> nutrients();
const NutrientInfo& nutrientInfo(Nutrient nutrient);
std::optional<Nutrient> findNutrient(std::string_view name);

using Amounts = std::array<std::optional<double>, kNutrientCount>;

struct FoodFacts {
    std::string name;      // as in the food book: 大枣（红枣）
    std::string category;  // its 食品分类 in the food book, for ranking within one
    Amounts per100g;
    // Herbs and seasonings for which no per-100 g table is customary: their
    // amounts in a recipe are too small to count.
    bool notTabulated = false;
    std::map<std::string, double> units;  // 片 → grams of edible part
};

struct ReferenceIntake {
    Nutrient nutrient;
    std::string basis;  // RNI, AI or EER
    double men = 0;
    double women = 0;
    std::string note;  // where the ages or a range need saying
};

struct FoodAmount {
    std::string food;
    double amount = 0;
};

struct FactsBook {
    std::vector<FoodFacts> foods;                   // in the order of per100g.toml, which is the food book's
    std::map<std::string, double> generalUnits;     // measures for any food: 汤匙 → grams
    std::map<std::string, std::string> otherNames;  // any name of a food → its name in the book
    // Things told apart from a food whose name they hold: 干姜 is not 生姜.
    std::set<std::string> distinctNames;
    std::vector<ReferenceIntake> intakes;  // in nutrients() order
    std::string source;                    // where the intakes come from

    // A food by its name in the book or any other name; nothing for no food.
    const FoodFacts* food(std::string_view name) const;
    // The grams of one unit of the food: its own unit, else a general measure.
    std::optional<double> unitGrams(const FoodFacts& food, std::string_view unit) const;
    // Every food that has a figure for the nutrient, the most first.
    std::vector<FoodAmount> amounts(Nutrient nutrient) const;
    const ReferenceIntake* intake(Nutrient nutrient) const;
};

// Reads content/facts: per100g.toml, units.toml and reference_intakes.toml.
// On failure `error` reads "FILE:LINE: what": an unknown nutrient or key, a
// figure that is no number or is negative, a unit without grams.
std::optional<FactsBook> readFactsSources(const std::string& folder, std::string& error);

// Joins each food's names to it: the names of its title (大枣（红枣）gives 大枣
// and 红枣) and every other name of a group that holds one of them. Of each
// distinct pair that holds a food's name, the other names are kept apart.
void addOtherNames(FactsBook& facts, const std::vector<std::vector<std::string>>& nameGroups,
                   const std::vector<std::vector<std::string>>& distinctPairs);

// Gives each food its category from the food book's records (食品分类, 食品名称 …).
void addCategories(FactsBook& facts, const std::vector<std::vector<std::string>>& foodRecords);

// The book's records (the facts layout) and back.
std::vector<std::vector<std::string>> factsRecords(const FactsBook& facts);
FactsBook factsFromRecords(const std::vector<std::vector<std::string>>& records);

// Reads the built facts book NAME; nothing when it does not open.
std::optional<FactsBook> readFactsBook(const std::string& name);

// A figure as the facts write it: 345, 7.7, 0.16.
std::string figureText(double value);

}  // namespace soravel
