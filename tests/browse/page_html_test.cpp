// The reading page's HTML: the cautions gathered at the top, the food names
// linked, the longest first and never inside another, and every text escaped;
// and a recipe's estimate as its page tells it.
#include "browse/page_html.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browse/recipe_estimate.h"

namespace soravel {
namespace {

const NameLinker& foods() {
    // Holds 生姜 beside 姜 and 大枣 beside 枣, so the cases can show the longer name linked and the
    // shorter one not linked again inside it.
    static const NameLinker linker({{"生姜", "entry:swsj/1"},
                                    {"姜", "entry:swsj/2"},
                                    {"红糖", "entry:swsj/3"},
                                    {"大枣", "entry:swsj/4"},
                                    {"枣", "entry:swsj/5"}});
    return linker;
}

std::string cautionBox(const Page& page) {
    // Returns the page from the caution heading up to the first </table>, or nothing when the page
    // has no heading.
    const auto start = page.html.find("<h3>注意</h3>");
    if (start == std::string::npos) return {};
    return page.html.substr(start, page.html.find("</table>") - start);
}

struct EntryCase {
    const char* kind;
    std::vector<PageField> fields;
    // The entry's own target, whose name is not linked on its page.
    std::string self;
    std::vector<std::string> cautions;  // in the box, in page order
    std::vector<PageLink> links;
};

TEST(ReadingPage, GathersCautionsAndLinksFoodNamesForEachKindOfEntry) {
    // In the remedy only 原料 is marked for linking, so 生姜 and 红糖 are linked and the 姜 inside 生姜 is
    // not; the food case's self target keeps its own 生姜 unlinked; in the notebook case the 生姜 in
    // 制作 stays unlinked; a sentence in two fields appears once in the box.
    const std::vector<EntryCase> cases = {
        {"remedy",
         {{"分类", "感冒", false}, {"原料", "生姜10克，红糖适量。", true}, {"服法", "趁热饮。糖尿病患者忌用。", false}},
         "",
         {"糖尿病患者忌用。"},
         {{"生姜", "entry:swsj/1"}, {"红糖", "entry:swsj/3"}}},
        {"dish without cautions",
         {{"原料", "大枣十枚，姜三片\n1、洗净。\n2、煮沸。", true}, {"功效", "补气。", false}},
         "",
         {},
         {{"大枣", "entry:swsj/4"}, {"姜", "entry:swsj/2"}}},
        {"food, its own name not linked",
         {{"营养成分", "生姜含辛辣素。", true},
          {"食疗须知", "孕妇慎食；过敏者忌。儿童减量！华法林服用者请先问医生。", false}},
         "entry:swsj/1",
         {"孕妇慎食；", "过敏者忌。", "儿童减量！", "华法林服用者请先问医生。"},
         {}},
        {"notebook entry, names in other fields not linked",
         {{"原料", "红糖", true}, {"制作", "加生姜。", false}, {"服法", "就医后再服。肾病者忌。哺乳期慎用", false}},
         "",
         {"就医后再服。", "肾病者忌。", "哺乳期慎用"},
         {{"红糖", "entry:swsj/3"}}},
        {"one sentence named twice",
         {{"服法", "小儿减半。", false}, {"功效", "小儿减半。", false}},
         "",
         {"小儿减半。"},
         {}},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // The page is built with the name, the case's fields, no lists, the five-name linker and
        // the case's self target.
        const Page page = buildPage({"名称", c.fields, {}, &foods(), c.self, {}});
        EXPECT_EQ(cautionBox(page).empty(), c.cautions.empty());
        std::string expected;
        for (const std::string& s : c.cautions) expected += "<p>" + s + "</p>";
        if (!c.cautions.empty()) {
            // Each caution is its own paragraph, and the box ends with the cell and row closed
            // before the table is.
            EXPECT_EQ(cautionBox(page), "<h3>注意</h3>" + expected + "</td></tr>");
        }
        ASSERT_EQ(page.links.size(), c.links.size());
        for (size_t i = 0; i < c.links.size(); ++i) {
            EXPECT_EQ(page.links[i].text, c.links[i].text);
            EXPECT_EQ(page.links[i].target, c.links[i].target);
        }
    }
}

TEST(ReadingPage, KeepsParagraphsAndStepsAndEscapesTheBooksTexts) {
    const Page page = buildPage({"<甜>&汤",
                                 {{"制作", "1、红糖<5克>\n\n2、加水 \"适量\"", true}},
                                 {{"相克", {{"a&b", "entry:xksj/1"}}}},
                                 &foods(),
                                 "",
                                 {}});
    EXPECT_NE(page.html.find("<h1>&lt;甜&gt;&amp;汤</h1>"), std::string::npos);
    // The blank line between the steps gives two paragraphs and no empty one; the 红糖 in step 1 is
    // still linked, and quotes and angle brackets are escaped.
    EXPECT_NE(page.html.find("<p>1、<a href=\"entry:swsj/3\">红糖</a>&lt;5克&gt;</p>\n<p>2、加水 &quot;适量&quot;</p>"),
              std::string::npos);
    EXPECT_NE(page.html.find("<a href=\"entry:xksj/1\">a&amp;b</a>"), std::string::npos);
    // The list's link text is escaped in the HTML but kept raw in page.links, after the 红糖 link
    // from the field.
    ASSERT_EQ(page.links.size(), 2u);
    EXPECT_EQ(page.links[1].text, "a&b");
}

TEST(ReadingPage, LeavesOutEmptyFieldsAndLists) {
    // A field of only a space and a newline, and a list with no links, leave no heading; the page
    // needs no linker for this.
    const Page page =
        buildPage({"名称", {{"原料", " \n", true}, {"功效", "补气", false}}, {{"相克", {}}}, nullptr, "", {}});
    EXPECT_EQ(page.html.find("原料"), std::string::npos);
    EXPECT_EQ(page.html.find("相克"), std::string::npos);
    EXPECT_NE(page.html.find("<h2>功效</h2>\n<p>补气</p>"), std::string::npos);
}

FactsBook estimateFacts() {
    // Each food gets only the per-100-g figures it is given, the rest left unset, and each name
    // maps to itself so the recipes' names are found.
    FactsBook facts;
    auto add = [&](const char* name, std::vector<std::pair<Nutrient, double>> figures) {
        FoodFacts food{name, "", {}, false, {}};
        for (const auto& [nutrient, amount] : figures) food.per100g[static_cast<size_t>(nutrient)] = amount;
        facts.foods.push_back(food);
        facts.otherNames[name] = name;
    };
    using enum Nutrient;
    add("粳米", {{Energy, 346}, {Protein, 7.7}, {Fat, 0.6}, {Carbohydrate, 77.4}, {Fibre, 0.6}, {Sodium, 2.4}});
    add("生姜", {{Energy, 46}, {Protein, 1.3}, {Fat, 0.6}, {Carbohydrate, 10.3}, {Fibre, 2.7}});
    add("红糖", {{Energy, 389}, {Carbohydrate, 96.6}, {Sodium, 18.3}});
    return facts;
}

TEST(ReadingPage, TellsWhatARecipeAddsUpToAndWhatItLeftOut) {
    struct Case {
        const char* recipe;
        std::vector<std::string> lines;
    };
    // First recipe: 粳米100克 and 生姜10克 give 346 + 4.6 = 350.6, about 351 kcal, and protein 7.7 +
    // 0.13 = 7.83, about 7.8; 红糖适量 has no weight and 鹿茸 is not in the book, so both are left out.
    // Second: 46 × 0.2 + 389 × 0.1 = 48.1, about 48.
    const std::vector<Case> cases = {
        {"粳米100克，生姜10克，红糖适量，清水适量，鹿茸5克",
         {"能量：约 351 千卡", "蛋白质：约 7.8 克", "脂肪：约 0.7 克", "碳水化合物：约 78.4 克", "膳食纤维：约 0.9 克",
          "钠：约 2 毫克（部分食物缺少数据：生姜）", "未计入：红糖适量（用量为“适量”）",
          "未计入：鹿茸5克（食物书中没有这种食物）", "按原料用量和每100克的含量估算，仅供参考。"}},
        // 红糖 has no protein, fat or fibre figure, 生姜 no sodium one.
        {"生姜20克、红糖10克",
         {"能量：约 48 千卡", "蛋白质：约 0.3 克（部分食物缺少数据：红糖）",
          "脂肪：约 0.1 克（部分食物缺少数据：红糖）", "碳水化合物：约 11.7 克",
          "膳食纤维：约 0.5 克（部分食物缺少数据：红糖）", "钠：约 2 毫克（部分食物缺少数据：生姜）",
          "按原料用量和每100克的含量估算，仅供参考。"}},
        {"生姜5克",
         {"能量：约 2 千卡", "蛋白质：约 0.1 克", "脂肪：约 0 克", "碳水化合物：约 0.5 克", "膳食纤维：约 0.1 克",
          "钠：缺少数据（生姜）", "按原料用量和每100克的含量估算，仅供参考。"}},
        {"红糖少许，鹿茸",
         {"没有能计算的原料。", "未计入：红糖少许（用量为“少许”）", "未计入：鹿茸（食物书中没有这种食物）"}},
    };
    const FactsBook facts = estimateFacts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::vector<std::string> lines;
        // Only each line's text is compared, after the recipe is read against the facts, estimated
        // and turned into lines.
        for (const PageLine& line : estimateList(estimateRecipe(readIngredients(c.recipe, facts), facts)).lines)
            lines.push_back(line.text);
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
}  // namespace soravel
