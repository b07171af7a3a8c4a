// 营养排行: the foods richest in one nutrient, within a category or all, per
// 100 g or per household unit, each opening its entry.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/facts.h"

namespace soravel {

struct RankedFood {
    const FoodFacts* food;
    double amount;
    std::string portion;  // 每100克, 每1枚（约10克）
};

inline constexpr size_t kMostRanked = 50;

// The foods with a figure for the nutrient, the most first, within the
// category unless it is empty. Per unit, each food by its first household
// unit; foods without one are left out.
std::vector<RankedFood> rankFoods(const FactsBook& facts, Nutrient nutrient, const std::string& category, bool perUnit);

// --- the window ------------------------------------------------------------------

void openRanking();
// A choice changed: the nutrient, the category or the portion.
void showRanking();
void openRankedFood(int row);

}  // namespace soravel
