/*
 * Checks lintFacts, which compares the per-100-gram figures of a facts folder with the figures
 * written in a food book's prose and with the book's list of foods. Each case writes per100g.toml
 * next to fixed units.toml and reference_intakes.toml in a fresh TestDirectory. The folder is then
 * read and linted against an in-memory book whose only food is 粳米. A reader error comes back as
 * the only problem.
 */
#include "facts_lint.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "test_directory.h"

namespace soravel {
namespace {

using testing::TestDirectory;
using testing::writeBytes;

// A food book of one food whose prose gives the figures `prose`.
ContentSource foodBook(const std::string& prose) {
    // The trailing {5} appears as the record's line in problems, as in swsj.toml:5.
    return {"swsj.toml", "swsj", "", Layout::Food, {{"谷薯类", "粳米", prose, "", "", ""}}, {5}};
}

// The facts folder with per100g.toml as given; the problems lint finds, or
// the reader's error.
std::vector<std::string> lint(const std::string& amounts, const std::string& prose) {
    TestDirectory dir;
    writeBytes("per100g.toml", amounts);
    writeBytes("units.toml", "[\"通用\"]\n\"汤匙\" = 15\n");
    writeBytes("reference_intakes.toml", "source = \"测试\"\n");
    std::string error;
    const auto facts = readFactsSources(".", error);
    if (!facts) return {error};
    return lintFacts(*facts, foodBook(prose), ".");
}

// The four macronutrients; a food without all four and without the 不列每100克 flag is reported.
const std::string kMacros = "\"能量\" = 345\n\"蛋白质\" = 7.7\n\"脂肪\" = 0.6\n\"碳水化合物\" = 77\n";
const std::string kProse = "每100克可食部分约含：能量约345千卡，蛋白质约7.7克，脂肪约0.6克，碳水化合物约77克";

// These cases must give no problems at all. 97.4 may be written as 97, 30 falls inside 20～40, and
// 2万 stands for 20000. A figure after another food's name and a percentage are not compared.
TEST(FactsLint, FiguresAgreeWithTheProse) {
    struct Case {
        const char* what;
        std::string amounts;
        std::string prose;
    };
    const std::vector<Case> cases = {
        {"the same figures", "[\"粳米\"]\n" + kMacros, kProse + "。"},
        {"prose rounded from the number", "[\"粳米\"]\n" + kMacros + "\"钾\" = 97.4\n", kProse + "，钾约97毫克。"},
        {"a range around the number", "[\"粳米\"]\n" + kMacros + "\"钙\" = 30\n", kProse + "，钙约20～40毫克。"},
        {"ten thousands", "[\"粳米\"]\n" + kMacros + "\"维生素A\" = 20000\n", kProse + "，维生素A约2万微克。"},
        {"another food's figure", "[\"粳米\"]\n" + kMacros, kProse + "；青尖椒维生素C约60毫克。"},
        {"a share, not an amount", "[\"粳米\"]\n" + kMacros, kProse + "，约含钠12%。"},
        {"a flagged herb", "[\"粳米\"]\n\"不列每100克\" = true\n", "中药材一般不列每100克营养成分表。"},
    };
    for (const auto& c : cases) EXPECT_EQ(lint(c.amounts, c.prose), std::vector<std::string>{}) << c.what;
}

TEST(FactsLint, FindsHostileFigures) {
    struct Case {
        const char* what;
        std::string amounts;
        std::string prose;
        const char* expected;  // a part of a problem found
    };
    const std::vector<Case> cases = {
        {"a prose figure that disagrees", "[\"粳米\"]\n" + kMacros + "\"钾\" = 120\n", kProse + "，钾约97毫克。",
         "swsj.toml:5: 粳米: 钾约97毫克 disagrees with 钾 = 120"},
        {"outside the range", "[\"粳米\"]\n" + kMacros + "\"钙\" = 50\n", kProse + "，钙约20～40毫克。", "disagrees"},
        {"a unit of the wrong kind", "[\"粳米\"]\n" + kMacros + "\"钙\" = 26\n", kProse + "，钙约26克。",
         "钙约26克: 钙 is given in 毫克"},
        {"a prose figure without its number", "[\"粳米\"]\n" + kMacros, kProse + "，铁约1.6毫克。",
         "per100g.toml has no 铁"},
        {"no macronutrients and no flag", "[\"粳米\"]\n\"能量\" = 345\n", "能量约345千卡。",
         "粳米 lacks energy, protein, fat or carbohydrate"},
        {"a food not in the book", "[\"粳米\"]\n" + kMacros + "\n[\"大米饭\"]\n" + kMacros, kProse + "。",
         "大米饭 is not a food of swsj.toml"},
        {"a food of the book without figures", "[\"黑米\"]\n" + kMacros, kProse + "。", "粳米 has no figures"},
        {"an unknown nutrient", "[\"粳米\"]\n" + kMacros + "\"维生素Z\" = 1\n", kProse + "。",
         "unknown nutrient \"维生素Z\""},
        {"a figure that is no number", "[\"粳米\"]\n\"能量\" = \"三百\"\n", kProse + "。", "must be a number"},
        {"a negative figure", "[\"粳米\"]\n\"能量\" = -1\n", kProse + "。", "must be a number of at least 0"},
    };
    // Unlike the content tool's cases, any problem containing the expected text passes, whatever
    // its position.
    for (const auto& c : cases) {
        const auto problems = lint(c.amounts, c.prose);
        EXPECT_TRUE(std::any_of(problems.begin(), problems.end(),
                                [&](const std::string& p) { return p.find(c.expected) != std::string::npos; }))
            << c.what << ": " << (problems.empty() ? "nothing found" : problems[0]);
    }
}

}  // namespace
}  // namespace soravel
