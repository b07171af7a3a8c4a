// What soravel-db prints about recipes and figures: a recipe's estimate, the
// per-100 g table as CSV, and how much of the supplied recipes reads.
#pragma once

#include <string>
#include <vector>

#include "data/content_source.h"
#include "data/facts.h"
#include "data/recipe_reader.h"

namespace soravel {

// Each ingredient as read, the estimate of the six figures a recipe's page
// shows, then what was not counted and why.
std::string estimateText(const std::vector<Ingredient>& ingredients, const FactsBook& facts);

// A header row, then one row per food: its name, each nutrient's figure or
// nothing, and 是 where no per-100 g table is customary. UTF-8 with a BOM.
std::string nutrientsCsv(const FactsBook& facts);

// Over the recipes of the sources (原料 of remedies and dishes, the food
// book's small recipes): the share of ingredient mentions read into a food
// and grams, water left out; the misses by reason and the commonest of them;
// the share of recipes whose estimate counts every ingredient.
std::string recipeFigures(const std::vector<ContentSource>& sources, const FactsBook& facts);

}  // namespace soravel
