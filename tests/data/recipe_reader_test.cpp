/*
 * Reads ingredient lines from a small facts book built in a test directory and checks the foods,
 * grams and reasons that come back, then the nutrient sums built from them. smallFacts writes
 * three TOML sources, reads them with readFactsSources and joins other names; each test builds its
 * own book. readIngredients and readSmallRecipe both give Ingredient lists that expectRead
 * compares field by field, and estimateRecipe turns such a list into totals, lacking foods and
 * uncounted text.
 */
#include "data/recipe_reader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "test_directory.h"

namespace soravel {
namespace {

using testing::TestDirectory;
using testing::writeBytes;

// A few foods as content/facts writes them, with the other names the build
// joins to them.
FactsBook smallFacts() {
    // The three files are written into this directory and read back from its path before the
    // function returns.
    TestDirectory dir;
    writeBytes("per100g.toml", R"(["粳米"]
"能量" = 345
"蛋白质" = 7.7
"脂肪" = 0.6
"碳水化合物" = 77
"膳食纤维" = 0.6

["大枣（红枣）"]
"能量" = 264
"蛋白质" = 3.2
"脂肪" = 0.5
"碳水化合物" = 67.8
"膳食纤维" = 6.2

["食盐"]
"能量" = 0
"蛋白质" = 0
"脂肪" = 0
"碳水化合物" = 0
"钠" = 39000

["生姜"]
"能量" = 46

["葱"]
"能量" = 30

["山药"]
"能量" = 57

["鸡蛋"]
"能量" = 139

["红糖"]
"能量" = 390

["蜂蜜"]
"能量" = 320

["芦根"]
"不列每100克" = true

["薄荷"]
"不列每100克" = true

["荷叶"]
"不列每100克" = true

["黄芪"]
"不列每100克" = true
)");
    // Per-food units turn counts into grams: 生姜3片 is 3 × 4 = 12 g and 红枣5枚 is 5 × 8 = 40 g; 汤匙
    // under 通用 serves any food, so 蜂蜜1汤匙 is 15 g.
    writeBytes("units.toml", R"(["通用"]
"汤匙" = 15

["生姜"]
"片" = 4

["大枣（红枣）"]
"枚" = 8

["葱"]
"根" = 10

["鸡蛋"]
"个" = 50
)");
    writeBytes("reference_intakes.toml", "source = \"测试\"\n");
    std::string error;
    auto facts = readFactsSources(dir.path().string(), error);
    EXPECT_TRUE(facts) << error;
    // The cases below read 红枣 as 大枣（红枣） and 姜 as 生姜, yet leave 干姜 unmatched, so it comes back with
    // no food and is uncounted.
    addOtherNames(*facts, {{"大枣", "红枣"}, {"生姜", "姜"}}, {{"生姜", "干姜"}});
    return *facts;
}

struct Read {
    std::string food;
    std::optional<double> grams;
    std::string uncounted;  // a part of the reason; empty when counted
};

// Sizes must match first, so the per-item checks below never index past either list.
void expectRead(const std::vector<Ingredient>& got, const std::vector<Read>& expected, const std::string& text) {
    ASSERT_EQ(got.size(), expected.size()) << text;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].food, expected[i].food) << text << " #" << i;
        EXPECT_EQ(got[i].grams.has_value(), expected[i].grams.has_value()) << text << " #" << i;
        if (got[i].grams && expected[i].grams) {
            EXPECT_DOUBLE_EQ(*got[i].grams, *expected[i].grams) << text << " #" << i;
        }
        // An expected empty reason demands exactly none; otherwise only the given part must
        // appear, so the rest of the wording can vary.
        if (expected[i].uncounted.empty()) {
            EXPECT_EQ(got[i].uncounted, "") << text << " #" << i;
        } else {
            EXPECT_NE(got[i].uncounted.find(expected[i].uncounted), std::string::npos)
                << text << " #" << i << ": " << got[i].uncounted;
        }
    }
}

TEST(RecipeReader, ReadsIngredientsIntoFoodsAndGrams) {
    const FactsBook facts = smallFacts();
    const std::string noFood = "食物书中没有";
    const std::vector<std::pair<std::string, std::vector<Read>>> cases = {
        {"粳米100克、清水1000毫升", {{"粳米", 100, ""}, {"水", 1000, ""}}},
        {"粳米0.5千克，蜂蜜1汤匙", {{"粳米", 500, ""}, {"蜂蜜", 15, ""}}},
        {"生姜3片、红枣5枚、葱白2根", {{"生姜", 12, ""}, {"大枣（红枣）", 40, ""}, {"葱", 20, ""}}},
        {"鲜山药100～150克（去皮）", {{"山药", 125, ""}}},
        {"鲜薄荷叶10克", {{"薄荷", 10, ""}}},
        {"鸡蛋两个；鸡蛋1个半", {{"鸡蛋", 100, ""}, {"鸡蛋", 75, ""}}},
        {"生姜、葱白、红枣各10克", {{"生姜", 10, ""}, {"葱", 10, ""}, {"大枣（红枣）", 10, ""}}},
        {"鸡蛋2个约120克", {{"鸡蛋", 120, ""}}},
        {"鸡蛋半个切碎", {{"鸡蛋", 25, ""}}},
        {"鲜芦根30克或干芦根15克", {{"芦根", 30, ""}, {"芦根", 15, "另一种选择"}}},
        {"食盐适量、红糖少许", {{"食盐", std::nullopt, "适量"}, {"红糖", std::nullopt, "少许"}}},
        {"黄芪", {{"黄芪", std::nullopt, "没有写用量"}}},
        {"生姜2节拍碎", {{"生姜", std::nullopt, "单位“节”没有克数"}}},
        {"粳米炖30分钟", {{"粳米", std::nullopt, "没有写用量"}}},
        {"粳米一起煮", {{"粳米", std::nullopt, "没有写用量"}}},
        {"紫苏叶6克、干姜10克", {{"", 6, noFood}, {"", 10, noFood}}},
    };
    // Grams traced: 100～150克 takes the middle, 125; 两个 is 2 × 50 = 100 and 1个半 is 75; 0.5千克 is
    // 500; 各10克 gives each of the three foods 10 g.
    for (const auto& [text, expected] : cases) expectRead(readIngredients(text, facts), expected, text);
}

TEST(RecipeReader, ReadsTheFirstSentenceOfASmallRecipe) {
    const FactsBook facts = smallFacts();
    const std::vector<std::pair<std::string, std::vector<Read>>> cases = {
        {"1、白米粥：粳米100克、清水1000毫升。大火煮开后转小火熬约40分钟。", {{"粳米", 100, ""}, {"水", 1000, ""}}},
        {"3、焦米汤：粳米50克放入干锅，小火炒至微黄，加水600毫升煮20分钟，取汤温饮。",
         {{"粳米", 50, ""}, {"水", 600, ""}}},
        {"5、红糖水：红糖20克，冲入开水200毫升。", {{"红糖", 20, ""}, {"水", 200, ""}}},
        {"2、蒸蛋：鸡蛋1个，不另加盐，蒸10分钟。", {{"鸡蛋", 50, ""}}},
        {"4、米汤：粳米50克，先煮粳米30分钟，加红糖适量。", {{"粳米", 50, ""}, {"红糖", std::nullopt, "适量"}}},
    };
    // Only the first sentence is read, so water and sugar added in later steps are not listed,
    // except where the first sentence already names them.
    for (const auto& [text, expected] : cases) expectRead(readSmallRecipe(text, facts), expected, text);
}

TEST(RecipeReader, EstimateSumsTheCountedIngredientsAndSaysWhatItLeftOut) {
    const FactsBook facts = smallFacts();
    const Estimate estimate =
        estimateRecipe(readIngredients("粳米80克、大枣5枚、食盐1克、黄芪15克、清水800毫升、红糖适量", facts), facts);
    // A nutrient with no total becomes NAN, which no EXPECT_NEAR accepts.
    const auto total = [&](Nutrient n) { return estimate.total[static_cast<size_t>(n)].value_or(NAN); };
    // 粳米 80 g and 大枣 40 g; 食盐 adds only sodium, 黄芪 and water nothing.
    EXPECT_NEAR(total(Nutrient::Energy), 345 * 0.8 + 264 * 0.4, 1e-9);
    EXPECT_NEAR(total(Nutrient::Protein), 7.7 * 0.8 + 3.2 * 0.4, 1e-9);
    EXPECT_NEAR(total(Nutrient::Carbohydrate), 77 * 0.8 + 67.8 * 0.4, 1e-9);
    // 食盐 has 39000 per 100 g, so its 1 g gives 39000 × 1 / 100 = 390.
    EXPECT_NEAR(total(Nutrient::Sodium), 390, 1e-9);
    // None of the counted foods lists calcium, so the total stays empty rather than zero.
    EXPECT_FALSE(estimate.total[static_cast<size_t>(Nutrient::Calcium)]);
    // 粳米 and 大枣 list no sodium, so the sodium total leaves them out and names them here.
    EXPECT_EQ(estimate.lacking[static_cast<size_t>(Nutrient::Sodium)],
              (std::vector<std::string>{"粳米", "大枣（红枣）"}));
    ASSERT_EQ(estimate.uncounted.size(), 1u);
    EXPECT_EQ(estimate.uncounted[0].text, "红糖适量");
}

TEST(RecipeReader, EstimatesEnergyAsWorkedOutByHand) {
    const FactsBook facts = smallFacts();
    struct Case {
        std::string recipe;
        double energy;
        std::vector<std::string> uncounted;
    };
    const std::vector<Case> cases = {
        // 生姜 12 g and 姜 8 g; 干姜 is another thing than 生姜.
        {"生姜3片、姜2片、干姜5克", 46 * 0.2, {"干姜5克"}},
        // 鸡蛋 100 g, 生姜 and 葱 10 g each, 蜂蜜 15 g.
        {"鸡蛋2个、生姜、葱白各10克、蜂蜜1汤匙", 139 * 1.0 + 46 * 0.1 + 30 * 0.1 + 320 * 0.15, {}},
        // The first choice counts: 芦根 has no table; 山药 125 g.
        {"鲜芦根30克或干芦根15克、山药100～150克", 57 * 1.25, {"干芦根15克"}},
    };
    for (const auto& c : cases) {
        const Estimate estimate = estimateRecipe(readIngredients(c.recipe, facts), facts);
        EXPECT_NEAR(estimate.total[static_cast<size_t>(Nutrient::Energy)].value_or(NAN), c.energy, 1e-9) << c.recipe;
        std::vector<std::string> uncounted;
        // Uncounted ingredients are compared by the text they were read from.
        for (const Ingredient& i : estimate.uncounted) uncounted.push_back(i.text);
        EXPECT_EQ(uncounted, c.uncounted) << c.recipe;
    }
}

}  // namespace
}  // namespace soravel
