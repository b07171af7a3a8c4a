// 营养排行's order: the most first, within a category, per household unit
// where one is chosen, and no more than fifty foods.
#include "find/nutrient_ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soravel {
namespace {

// Sixty foods, 食物1 … 食物60, with as much calcium as their number; the
// even ones are 蔬菜类 and every tenth has a unit of 200 g.
FactsBook sixtyFoods() {
    FactsBook facts;
    for (int i = 1; i <= 60; ++i) {
        FoodFacts food{"食物" + std::to_string(i), i % 2 == 0 ? "蔬菜类" : "水果类", {}, false, {}};
        food.per100g[static_cast<size_t>(Nutrient::Calcium)] = i;
        if (i % 10 == 0) food.units["个"] = 200;
        facts.foods.push_back(food);
    }
    facts.foods.push_back({"无钙", "蔬菜类", {}, false, {}});
    return facts;
}

std::vector<std::string> names(const std::vector<RankedFood>& ranked) {
    std::vector<std::string> out;
    for (const RankedFood& r : ranked) out.push_back(r.food->name);
    return out;
}

TEST(NutrientRanking, ListsTheRichestFirstWithinTheChoice) {
    const FactsBook facts = sixtyFoods();
    const auto all = rankFoods(facts, Nutrient::Calcium, "", false);
    ASSERT_EQ(all.size(), kMostRanked);
    EXPECT_EQ(all.front().food->name, "食物60");
    EXPECT_EQ(all.back().food->name, "食物11");
    EXPECT_EQ(all.front().portion, "每100克");

    const auto vegetables = rankFoods(facts, Nutrient::Calcium, "蔬菜类", false);
    ASSERT_EQ(vegetables.size(), 30u);
    EXPECT_EQ(vegetables.back().food->name, "食物2");

    // Per unit only foods with a unit count, each by its unit's grams.
    const auto perUnit = rankFoods(facts, Nutrient::Calcium, "", true);
    EXPECT_EQ(names(perUnit), (std::vector<std::string>{"食物60", "食物50", "食物40", "食物30", "食物20", "食物10"}));
    EXPECT_DOUBLE_EQ(perUnit.front().amount, 120);
    EXPECT_EQ(perUnit.front().portion, "每1个（约200克）");

    EXPECT_TRUE(rankFoods(facts, Nutrient::Iron, "", false).empty());
    EXPECT_TRUE(rankFoods(facts, Nutrient::Calcium, "谷类", false).empty());
}

}  // namespace
}  // namespace soravel
