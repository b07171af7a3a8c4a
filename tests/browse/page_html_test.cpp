// The reading page's HTML: the cautions gathered at the top, the food names
// linked, the longest first and never inside another, and every text escaped.
#include "browse/page_html.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace soravel {
namespace {

const NameLinker& foods() {
    static const NameLinker linker({{"生姜", "entry:swsj/1"},
                                    {"姜", "entry:swsj/2"},
                                    {"红糖", "entry:swsj/3"},
                                    {"大枣", "entry:swsj/4"},
                                    {"枣", "entry:swsj/5"}});
    return linker;
}

std::string cautionBox(const Page& page) {
    const auto start = page.html.find("<h3>注意</h3>");
    if (start == std::string::npos) return {};
    return page.html.substr(start, page.html.find("</table>") - start);
}

struct EntryCase {
    const char* kind;
    std::vector<PageField> fields;
    std::string self;
    std::vector<std::string> cautions;  // in the box, in page order
    std::vector<PageLink> links;
};

TEST(ReadingPage, GathersCautionsAndLinksFoodNamesForEachKindOfEntry) {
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
        const Page page = buildPage({"名称", c.fields, {}, &foods(), c.self});
        EXPECT_EQ(cautionBox(page).empty(), c.cautions.empty());
        std::string expected;
        for (const std::string& s : c.cautions) expected += "<p>" + s + "</p>";
        if (!c.cautions.empty()) {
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
                                 ""});
    EXPECT_NE(page.html.find("<h1>&lt;甜&gt;&amp;汤</h1>"), std::string::npos);
    EXPECT_NE(page.html.find("<p>1、<a href=\"entry:swsj/3\">红糖</a>&lt;5克&gt;</p>\n<p>2、加水 &quot;适量&quot;</p>"),
              std::string::npos);
    EXPECT_NE(page.html.find("<a href=\"entry:xksj/1\">a&amp;b</a>"), std::string::npos);
    ASSERT_EQ(page.links.size(), 2u);
    EXPECT_EQ(page.links[1].text, "a&b");
}

TEST(ReadingPage, LeavesOutEmptyFieldsAndLists) {
    const Page page =
        buildPage({"名称", {{"原料", " \n", true}, {"功效", "补气", false}}, {{"相克", {}}}, nullptr, ""});
    EXPECT_EQ(page.html.find("原料"), std::string::npos);
    EXPECT_EQ(page.html.find("相克"), std::string::npos);
    EXPECT_NE(page.html.find("<h2>功效</h2>\n<p>补气</p>"), std::string::npos);
}

}  // namespace
}  // namespace soravel
