// What a recipe adds up to: its ingredients read into foods and grams, and
// the nutrients of the whole recipe from the facts book.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/facts.h"

namespace soravel {

// The food of water, which counts nothing.
inline constexpr const char* kWater = "水";

struct Ingredient {
    std::string text;  // the item as written
    std::string food;  // its food in the facts book, "水" for water; empty for none
    std::optional<double> grams;
    std::string uncounted;  // why the estimate leaves it out, for the reader; empty when counted
};

// The items of a 原料 list. Grams and millilitres count directly (a
// millilitre as a gram), household units through the facts book's units or
// the weight stated after them ("梨1个约200克"), a range by its middle, and
// "生姜、葱白各10克" gives both ten grams. After 或, a choice is not counted.
std::vector<Ingredient> readIngredients(const std::string& ingredients, const FactsBook& facts);

// The ingredients of one of the food book's small recipes ("1、白米粥：粳米
// 100克、清水1000毫升。煮…"): the items of its first sentence that name a food
// with an amount or a vague measure; "炖赤小豆2小时" and "不另加盐" are none.
std::vector<Ingredient> readSmallRecipe(const std::string& recipe, const FactsBook& facts);

struct Estimate {
    Amounts total;  // a nutrient no counted food has a figure for stays empty
    // Per nutrient, the counted foods without a figure for it.
    std::array<std::vector<std::string>, kNutrientCount> lacking;
    std::vector<Ingredient> uncounted;
};

// The nutrients of the whole recipe. Water and foods without a per-100 g
// table add nothing.
Estimate estimateRecipe(const std::vector<Ingredient>& ingredients, const FactsBook& facts);

}  // namespace soravel
