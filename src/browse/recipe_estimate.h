// What a recipe adds up to, as its page shows it under the fields: the
// figures of the whole recipe, and what was left out of them and why.
#pragma once

#include "browse/page_html.h"
#include "data/recipe_reader.h"

namespace soravel {

// The energy, protein, fat, carbohydrate, fibre and sodium of the estimate,
// each "约"; a nutrient some counted foods have no figure for says so. Then
// each ingredient not counted, with the reason. No lines for a recipe of no
// ingredients.
PageList estimateList(const Estimate& estimate);

}  // namespace soravel
