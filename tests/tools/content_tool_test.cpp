/*
 * Checks the content database tool from two sides: the library functions it is built on, called
 * in-process, and the built executable, run through the shell. Sources are small TOML texts
 * written by relative paths, and the tool's output is read back from out.txt and err.txt. Each
 * test therefore first creates a TestDirectory, and every file name here is relative to it. The
 * tests cover several behaviours: rejecting bad sources by file and line, an export and build
 * round trip, never overwriting the personal database, leaving nothing after a failed write, the
 * lint rules for records and for the table of other names, and the facts book's estimate and CSV
 * export.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "content_lint.h"
#include "data/facts.h"
#include "data/recipe_text.h"
#include "data/record_dump.h"
#include "other_names.h"
#include "test_directory.h"

namespace soravel {
namespace {

using testing::fileBytes;
using testing::TestDirectory;
using testing::writeBytes;

// The SORAVEL_DB_TOOL macro gives the tool's path; arguments are appended after one space.
const std::string kTool = SORAVEL_DB_TOOL;

// Arguments are passed to the shell unquoted, so they may carry more shell syntax, as the export
// test's chained commands do. Each call overwrites out.txt with stdout and err.txt with stderr.
// The result is std::system's raw status, which the tests only compare with zero.
int run(const std::string& arguments) {
    return std::system((kTool + " " + arguments + " >out.txt 2>err.txt").c_str());
}

const char* kGood = R"([database]
alias = "data"
updated = "2026-12-01"

[[record]]
category = "感冒"
name = "葱白粥"
ingredients = "葱白3根，粳米60克。"
preparation = """1．粳米淘净。
2．煮粥，放入葱白。"""
usage = "趁热服。"
efficacy = "发散风寒。"

[[record]]
category = "感冒"
name = ""
)";

// One bad file among the inputs must stop the whole build. The reader's error must begin with the
// file and line, the build must exit nonzero and write no out/data.edb, and stderr must name
// bad.toml.
TEST(ContentTool, BadSourcesNameFileAndLineAndWriteNothing) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;  // in the error, after the file name
    };
    const std::vector<Case> cases = {
        {"malformed TOML", std::string(kGood) + "usage = \"unterminated\n", "bad.toml:17:"},
        {"unknown key", std::string(kGood) + "colour = \"红\"\n", "bad.toml:17: unknown key \"colour\""},
        {"wrong alias", "[database]\nalias = \"recipes\"\n", "bad.toml:1: unknown alias \"recipes\""},
        {"key of another layout", "[database]\nalias = \"xksj\"\n\n[[record]]\nfirst = \"a\"\nname = \"b\"\n",
         "bad.toml:6: unknown key \"name\""},
        {"text expected", "[database]\nalias = \"data\"\n\n[[record]]\ncategory = 3\n", "bad.toml:5:"},
    };
    for (const auto& c : cases) {
        TestDirectory dir;
        writeBytes("good.toml", kGood);
        writeBytes("bad.toml", c.text);
        std::string error;
        EXPECT_FALSE(readContentSource("bad.toml", error)) << c.what;
        // rfind with position 0 only matches at the start, so this checks that the error begins
        // with the expected prefix.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(run("build --out out good.toml bad.toml"), 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists("out/data.edb")) << c.what;
        EXPECT_NE(fileBytes("err.txt").find("bad.toml:"), std::string::npos) << c.what;
    }
}

TEST(ContentTool, ExportThenBuildGivesTheSameRecords) {
    TestDirectory dir;
    // The extra record puts quotes, a backslash, a tab, a leading newline and a trailing CRLF into
    // its fields, so the export must escape them well enough for the build to read the same values
    // back.
    std::string awkward =
        std::string(kGood) + "\n[[record]]\ncategory = \"\\\"引号\\\" \\\\ \\t\"\nname = \"\\n开头换行\\r\\n\"\n";
    writeBytes("data.toml", awkward);
    ASSERT_EQ(run("build --out one data.toml"), 0) << fileBytes("err.txt");
    // Export runs twice, with the first output thrown away, and the command ends with true, so its
    // status is always zero. A failing export only shows up in the build of again.toml or in the
    // record comparison.
    ASSERT_EQ(run("export one/data > /dev/null; " + kTool + " export one/data > again.toml; true"), 0);
    ASSERT_EQ(run("build --out two again.toml"), 0) << fileBytes("err.txt");
    std::string error;
    const auto first = dumpRecords("one/data", error);
    // Three records: the two in kGood plus the awkward one.
    EXPECT_EQ(first.size(), 3u) << error;
    EXPECT_EQ(dumpRecords("two/data", error), first);
}

// A database built under the alias wdsj may be created once. A second build into it or a synth
// into it must fail and leave its bytes unchanged.
TEST(ContentTool, BuildNeverReplacesThePersonalDatabase) {
    TestDirectory dir;
    writeBytes("wdsj.toml", "[database]\nalias = \"wdsj\"\n");
    ASSERT_EQ(run("build --out out wdsj.toml"), 0);
    const std::string before = fileBytes("out/wdsj.edb");
    EXPECT_NE(run("build --out out wdsj.toml"), 0);
    EXPECT_NE(run("synth --records 5 --out out/wdsj"), 0);
    EXPECT_EQ(fileBytes("out/wdsj.edb"), before);
}

TEST(ContentTool, AFailedBuildLeavesNothingBehind) {
    TestDirectory dir;
    std::string source = "[database]\nalias = \"data\"\n";
    // 200 records with 2000-letter usage give about 400,000 bytes of text, far more than a file
    // limit of 100 blocks can hold.
    for (int i = 0; i < 200; ++i) {
        source += "\n[[record]]\ncategory = \"类\"\nname = \"名" + std::to_string(i) + "\"\nusage = \"" +
                  std::string(2000, 'x') + "\"\n";
    }
    writeBytes("data.toml", source);
    // The disk fills up while the records are written: writes past 100 blocks fail.
    const std::string command = "trap '' XFSZ; ulimit -f 100; " + kTool + " build --out out data.toml 2>err.txt";
    EXPECT_NE(std::system(command.c_str()), 0);
    // out must exist and be empty after the failure. The iterator in the message is evaluated only
    // when the check fails, to name the first file left behind.
    EXPECT_TRUE(std::filesystem::is_empty("out")) << std::filesystem::directory_iterator("out")->path();
}

// The first problem contains `expected`, or there is none when it is empty.
void expectFirstProblem(const char* what, const std::vector<std::string>& problems, const std::string& expected) {
    // Only the first problem is compared, so each case must be built so that the rule it tests is
    // the first one lint reports.
    if (expected.empty()) {
        EXPECT_TRUE(problems.empty()) << what << ": " << (problems.empty() ? "" : problems[0]);
    } else if (problems.empty()) {
        ADD_FAILURE() << what << ": no problem found";
    } else {
        EXPECT_NE(problems[0].find(expected), std::string::npos) << what << ": " << problems[0];
    }
}

// A remedy or dish of the therapy layout that passes every rule unless a field
// is changed.
std::string therapyRecord(const std::string& name, const std::string& ingredients,
                          const std::string& preparation = "蒸熟。",
                          const std::string& usage = "每日1次。咳嗽超过两周请就医。") {
    return "\n[[record]]\ncategory = \"咳嗽\"\nname = \"" + name + "\"\ningredients = \"" + ingredients +
           "\"\npreparation = \"" + preparation + "\"\nusage = \"" + usage + "\"\nefficacy = \"润肺止咳。\"\n";
}

std::string foodRecord(const std::string& name, const std::string& recipes) {
    // The nutrients line gives energy, protein, fat, carbohydrate and fibre. recipes is a
    // multi-line string so each small recipe can sit on its own line.
    return "\n[[record]]\ncategory = \"水果类\"\nname = \"" + name +
           "\"\nnutrients = \"每100克约含能量52千卡，蛋白质0.2克，脂肪0.2克，碳水化合物13.5克，膳食纤维1.2克。\"\n"
           "analysis = \"好。\"\nnotes = \"性平。\"\nrecipes = \"\"\"" +
           recipes + "\"\"\"\n";
}

TEST(ContentTool, LintFindsWhatTheContentRulesForbid) {
    struct Case {
        const char* what;
        std::string records;
        const char* expected;
    };
    // The alias chooses the layout and its rules. Going by the cases, a remedy under data must
    // name a doctor in usage, while a dish under slys need not.
    const std::string therapy = "[database]\nalias = \"data\"\n";
    const std::string dishes = "[database]\nalias = \"slys\"\n";
    const std::string foods = "[database]\nalias = \"swsj\"\n";
    // It adds 冰糖, so its usage names 糖尿病 to stay clean.
    const std::string remedy =
        therapyRecord("川贝梨", "雪梨1个、冰糖10克。", "蒸熟。", "每日1次。糖尿病患者不放冰糖。咳嗽超过两周请就医。");
    // Cases with an empty expectation must give no problems. They include a record with only a
    // category, an amount of 300,000 digits that must be handled without exhausting the stack, and
    // words such as 无糖, 葡萄糖, 不加糖, 不放盐, salt for washing and 口服补液盐, none of which count as adding
    // sugar or salt. Small recipes are numbered from 1 in the problem text.
    const std::vector<Case> cases = {
        {"clean", therapy + remedy, ""},
        {"duplicate", therapy + remedy + remedy, "duplicate category and name"},
        {"ASCII comma in prose", therapy + therapyRecord("梨", "雪梨1个,粳米10克。"),
         "ASCII punctuation in ingredients"},
        {"no amounts", therapy + therapyRecord("梨", "雪梨适量。"), "ingredients without amounts"},
        {"empty field", therapy + "\n[[record]]\ncategory = \"咳嗽\"\nname = \"梨\"\ningredients = \"雪梨1个。\"\n",
         "empty preparation"},
        {"category row", therapy + "\n[[record]]\ncategory = \"咳嗽\"\n", ""},
        // Once a stack overflow: the amounts were matched by a regular expression.
        {"a number of 300,000 digits", therapy + therapyRecord("梨", "雪梨" + std::string(300000, '1') + "个。"), ""},
        {"food without figures",
         foods + "\n[[record]]\ncategory = \"水果类\"\nname = \"苹果\"\n"
                 "nutrients = \"每100克约含能量52千卡。\"\nanalysis = \"好。\"\nnotes = \"性平。\"\nrecipes = "
                 "\"1、苹果1个。\"\n",
         "nutrients lack 蛋白质"},
        {"same food twice",
         "[database]\nalias = \"xksj\"\n\n[[record]]\nfirst = \"柿子\"\nsecond = \"柿子\"\nabout = \"无。\"\n",
         "names the same food twice"},
        {"reversed pair",
         "[database]\nalias = \"xksj\"\n\n[[record]]\nfirst = \"甲\"\nsecond = \"乙\"\nabout = \"无。\"\n"
         "\n[[record]]\nfirst = \"乙\"\nsecond = \"甲\"\nabout = \"无。\"\n",
         "duplicate pair"},
        {"sugar with no word to diabetics", therapy + therapyRecord("梨", "雪梨1个、冰糖10克"),
         "adds sugar and does not name 糖尿病"},
        {"honey added in the method", dishes + therapyRecord("梨", "雪梨1个", "蒸熟后淋蜂蜜10克。"), "adds sugar"},
        {"no sugar added: 无糖, 葡萄糖, 不加糖",
         therapy + therapyRecord("豆花", "无糖酸奶150克、葡萄糖酸内酯3克", "拌匀，不加糖。"), ""},
        {"a remedy without the doctor", therapy + therapyRecord("梨", "雪梨1个", "蒸熟。", "每日1次。"),
         "usage names no doctor"},
        {"a dish needs no doctor", dishes + therapyRecord("梨", "雪梨1个", "蒸熟。", "每日1次。"), ""},
        {"salt without an amount", therapy + therapyRecord("鱼汤", "鲫鱼1条、食盐适量", "煮汤，加盐调味。"),
         "salt without grams: 食盐适量"},
        {"salt left out", therapy + therapyRecord("鲤鱼汤", "鲤鱼1条、赤小豆50克、不放盐", "煮至豆烂，不放盐。"), ""},
        {"a pinch in the method", therapy + therapyRecord("鱼汤", "鲫鱼1条、食盐2克", "煮汤，加少许盐调味。"),
         "salt without grams: 加少许盐调味"},
        {"salted but no salt listed", therapy + therapyRecord("鱼汤", "鲫鱼1条", "煮汤，加盐调味。"),
         "salt without grams: 加盐调味"},
        {"salt for washing only", therapy + therapyRecord("柠檬水", "柠檬1个", "柠檬用盐搓洗外皮，切片泡水。"), ""},
        {"salt named where none is added",
         therapy + therapyRecord("补液", "口服补液盐Ⅲ1袋", "冲服，不要另加糖、果汁或盐。"), ""},
        {"a sweetened small recipe",
         foods + foodRecord("苹果", "1、苹果泥：苹果1个。\n2、苹果冰糖水：苹果1个、冰糖10克。"),
         "small recipe 2 adds sugar and does not name 糖尿病"},
        {"small recipes that tell diabetics or add none",
         foods + foodRecord("苹果",
                            "1、蒸苹果：苹果1个，蒸软，不放冰糖。\n2、苹果水：苹果1个、冰糖10克。糖尿病患者不放冰糖。"),
         ""},
        {"a small recipe salted to taste", foods + foodRecord("苹果", "1、拌苹果：苹果1个，食盐适量。"),
         "small recipe 1: salt without grams: 食盐适量"},
    };
    for (const auto& c : cases) {
        TestDirectory dir;
        writeBytes("c.toml", c.records);
        std::string error;
        const auto source = readContentSource("c.toml", error);
        // A source that cannot be read stops the whole test, because the lint cases are only meant
        // to exercise rules.
        ASSERT_TRUE(source) << c.what << ": " << error;
        const auto problems = lintContentSource(*source);
        expectFirstProblem(c.what, problems, c.expected);
    }
}

// Amounts are stripped whether written in digits, fullwidth digits or words such as 两, along with
// 各, 约 and parenthesised notes. Water items give an empty name, so they count as no ingredient.
TEST(ContentTool, IngredientsAreNamedWithoutAmountsNotesOrWater) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"葱白连须3根", "葱白连须"}, {"姜各5克", "姜"},
        {"鸡蛋两个", "鸡蛋"},        {"鲤鱼1条（约500克、去鳞）", "鲤鱼"},
        {"三七粉3克", "三七粉"},     {"葱花适量", "葱花"},
        {"大米约１００克", "大米"},  {"清水500毫升", ""},
        {"温开水适量", ""},          {"八角2枚", "八角"},
    };
    for (const auto& [item, name] : cases) EXPECT_EQ(ingredientName(item), name) << item;
    // 、 and 或 both split items, but the 、 inside the fullwidth parentheses does not, giving
    // 鲜芦根30克, 干芦根15克（切段、洗净） and 冰糖10克.
    EXPECT_EQ(ingredientItems("鲜芦根30克或干芦根15克（切段、洗净）、冰糖10克").size(), 3u);
    // Both fullwidth and ASCII parentheses are removed together with their contents.
    EXPECT_EQ(withoutNotes("河蟹2只（两人分食）刷洗干净(可选)"), "河蟹2只刷洗干净");
}

// Negations and words that merely contain 糖 or 蜂蜜 give false. The last case shows that one real
// addition makes the whole text true even beside a negated mention.
TEST(ContentTool, AddedSugarIsToldFromWordsThatOnlyContainIt) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"雪梨1个、冰糖10克", true},
        {"蒸熟后可加蜂蜜5克", true},
        {"最后加糖搅匀", true},
        {"麦芽糖30克", true},
        {"糖尿病患者宜常吃", false},
        {"无糖酸奶150克", false},
        {"口服补液盐Ⅲ1袋，含葡萄糖", false},
        {"不放冰糖、白糖", false},
        {"一岁以下婴儿不能吃蜂蜜", false},
        {"糖尿病患者不加冰糖，其余人加冰糖10克", true},
    };
    for (const auto& [text, sugar] : cases) EXPECT_EQ(addsSugar(text), sugar) << text;
}

// Two remedies and a dish naming the same ingredients, and a dish in both
// books with other amounts.
TEST(ContentTool, LintAcrossBooksFindsUncoveredIngredientsAndTwoRecipesOfOneDish) {
    TestDirectory dir;
    const std::string common =
        "鲜山药100克、葱白2根、食盐2克、盐1克、薏米30克、红豆20克、胡萝卜50克、酵母3克、清水500毫升";
    std::string data = "[database]\nalias = \"data\"\n";
    // 甲 and 乙 here plus 丙 in slys give three recipes with the common list. 枸杞子 appears in only two
    // of them and is not reported.
    for (const char* name : {"甲", "乙"}) data += therapyRecord(name, common + "、枸杞子10克");
    // The same dish appears in slys with 30 instead of 50 克 of 赤小豆 and is reported. 绿豆汤 differs
    // only by a space and a final 。 and is not.
    data += therapyRecord("赤豆鲤鱼汤", "鲤鱼1条、赤小豆50克、食盐2克");
    data += therapyRecord("绿豆汤", "绿豆50克、清水800毫升");
    writeBytes("data.toml", data);
    writeBytes("slys.toml", "[database]\nalias = \"slys\"\n" + therapyRecord("丙", common) +
                                therapyRecord("赤豆鲤鱼汤", "鲤鱼1条、赤小豆30克、食盐2克") +
                                therapyRecord("绿豆汤", "绿豆50克、 清水800毫升。"));
    std::string foods = "[database]\nalias = \"swsj\"\n";
    // The title 赤小豆（红豆） makes its bracketed 红豆 a name too. 萝卜 is declared distinct from 胡萝卜 below,
    // so it does not cover it.
    for (const char* name : {"山药", "葱", "食盐", "薏苡仁", "鲤鱼", "赤小豆（红豆）", "绿豆", "萝卜"}) {
        foods += foodRecord(name, "1、" + std::string(name) + "汤：" + name + "50克。");
    }
    writeBytes("swsj.toml", foods);
    std::filesystem::create_directory("search");
    writeBytes("search/other_names.toml",
               "[[group]]\nnames = [\"薏苡仁\", \"薏米\"]\n\n"
               "[[distinct]]\nnames = [\"萝卜\", \"胡萝卜\"]\nnote = \"两种菜。\"\n");

    // 鲜山药 (山药), 葱白 (葱), 盐 (in 食盐), 薏米 (an other name of 薏苡仁), 红豆 (in the title
    // 赤小豆（红豆）) are covered, 胡萝卜 is not (萝卜 is a distinct food); 枸杞子 is
    // named only twice; water is no ingredient.
    EXPECT_NE(run("lint data.toml slys.toml swsj.toml search/other_names.toml"), 0);
    // Line numbers point at [[record]] lines: 赤豆鲤鱼汤 is the third record in data.toml, so it sits
    // at 4 + 8·2 = 20, and second in slys.toml, so it sits at 12. Uncovered ingredients are
    // reported at data.toml:4, the first recipe naming them.
    EXPECT_EQ(fileBytes("out.txt"),
              "slys.toml:12: 赤豆鲤鱼汤 has other ingredients than at data.toml:20\n"
              "data.toml:4: 胡萝卜 is named in 3 recipes and no food in swsj.toml covers it\n"
              "data.toml:4: 酵母 is named in 3 recipes and no food in swsj.toml covers it\n");

    // Without the table 薏米 is no food's name; without the foods nothing is covered or missing.
    run("lint data.toml slys.toml swsj.toml");
    EXPECT_NE(fileBytes("out.txt").find("薏米 is named in 3 recipes"), std::string::npos) << fileBytes("out.txt");
    // Without swsj.toml no coverage is checked, so no ingredient is reported as missing.
    run("lint data.toml slys.toml search/other_names.toml");
    EXPECT_EQ(fileBytes("out.txt").find("is named in"), std::string::npos) << fileBytes("out.txt");
}

TEST(ContentTool, TheTableOfOtherNamesIsWellFormed) {
    struct Case {
        const char* what;
        std::string text;
        const char* expected;  // in the reader's error or the first problem; empty for none
    };
    const std::string good = "[[group]]\nnames = [\"大枣\", \"红枣\"]\n\n[[group]]\nnames = [\"赤豆\", \"红小豆\"]\n";
    const std::vector<Case> cases = {
        {"well formed", good + "\n[[distinct]]\nnames = [\"赤小豆\", \"红小豆\"]\nnote = \"不同的豆。\"\n", ""},
        {"a group of one", good + "\n[[group]]\nnames = [\"土豆\"]\n",
         "other_names.toml:7: a group of fewer than two names"},
        {"a name in two groups", good + "\n[[group]]\nnames = [\"红枣\", \"干枣\"]\n",
         "other_names.toml:7: 红枣 is also in the group at line 1"},
        {"a name twice in a group", "[[group]]\nnames = [\"红枣\", \"红枣\"]\n", "红枣 twice in the group"},
        {"a distinct pair joined", good + "\n[[distinct]]\nnames = [\"赤豆\", \"红小豆\"]\nnote = \"不同。\"\n",
         "other_names.toml:7: 赤豆 and 红小豆 are distinct but joined in the group at line 4"},
        {"a distinct pair without a note", "[[distinct]]\nnames = [\"赤小豆\", \"红小豆\"]\n", "without a note"},
        {"a note on a group", "[[group]]\nnames = [\"大枣\", \"红枣\"]\nnote = \"同一种。\"\n",
         "other_names.toml:3: unknown key or wrong type \"note\""},
        {"an unknown table", good + "\n[[alias]]\nnames = [\"a\", \"b\"]\n",
         "other_names.toml:7: unknown key \"alias\""},
        {"names that are not text", "[[group]]\nnames = [\"大枣\", 3]\n", "other_names.toml:2:"},
        {"a group not as [[group]]", "[group]\nnames = [\"大枣\", \"红枣\"]\n", "must be written as [[group]] tables"},
        {"no names", "[[group]]\n", "other_names.toml:1: missing \"names\""},
    };
    for (const auto& c : cases) {
        TestDirectory dir;
        writeBytes("other_names.toml", c.text);
        std::string error;
        const auto table = readOtherNames("other_names.toml", error);
        // A reader failure becomes a one-item problem list, so syntax, type and key errors are
        // checked the same way as lint problems.
        const auto problems = table ? lintOtherNames(*table, "other_names.toml") : std::vector<std::string>{error};
        expectFirstProblem(c.what, problems, c.expected);
    }
}

TEST(ContentTool, TheTableOfOtherNamesReadsAsWritten) {
    TestDirectory dir;
    writeBytes("other_names.toml",
               "# 注释\n[[group]]\nnames = [\"马铃薯\", \"土豆\", \"洋芋\"]\n\n[[distinct]]\n"
               "names = [\"苦杏仁\", \"甜杏仁\"]\nnote = \"苦杏仁有小毒。\"\n");
    std::string error;
    const auto table = readOtherNames("other_names.toml", error);
    ASSERT_TRUE(table) << error;
    ASSERT_EQ(table->groups.size(), 1u);
    EXPECT_EQ(table->groups[0].names, (std::vector<std::string>{"马铃薯", "土豆", "洋芋"}));
    EXPECT_EQ(table->groups[0].line, 2);
    ASSERT_EQ(table->distinct.size(), 1u);
    EXPECT_EQ(table->distinct[0].names, (std::vector<std::string>{"苦杏仁", "甜杏仁"}));
    EXPECT_EQ(table->distinct[0].note, "苦杏仁有小毒。");
}

TEST(ContentTool, TheFactsBookEstimatesARecipeAndExportsItsTable) {
    TestDirectory dir;
    std::filesystem::create_directory("facts");
    writeBytes("facts/per100g.toml", R"(["粳米"]
"能量" = 345
"蛋白质" = 7.7

["大枣（红枣）"]
"能量" = 264
"蛋白质" = 3.2
"钠" = 7

["食盐"]
"钠" = 39000
)");
    // 枚 of 大枣（红枣） weighs 8 克, so 红枣5枚 becomes 40克, matched through the bracketed name.
    writeBytes("facts/units.toml", "[\"大枣（红枣）\"]\n\"枚\" = 8\n");
    writeBytes("facts/reference_intakes.toml",
               "source = \"测试\"\n[\"钠\"]\nbasis = \"AI\"\nmen = 1500\nwomen = 1500\n");
    // This group joins 盐 to 食盐 for the estimate.
    writeBytes("other_names.toml", "[[group]]\nnames = [\"食盐\", \"盐\"]\n");
    writeBytes("swsj.toml", "[database]\nalias = \"swsj\"\n\n[[record]]\ncategory = \"谷薯类\"\nname = \"粳米\"\n");
    ASSERT_EQ(run("build --out out facts other_names.toml swsj.toml"), 0) << fileBytes("err.txt");

    // Protein is 7.7 + 3.2·0.4 = 8.98, shown as 9.0. The 39000 of 食盐 adds nothing, because 盐适量
    // gives no weight.
    ASSERT_EQ(run("estimate out/yysj 粳米100克、红枣5枚、盐适量、紫苏叶6克"), 0) << fileBytes("err.txt");
    const std::string estimate = fileBytes("out.txt");
    // 粳米 100 g and 大枣 40 g: 345 + 105.6 kcal; sodium from 大枣 alone.
    for (const char* line :
         {"红枣5枚\t大枣（红枣）\t40克\n", "能量\t约451千卡\n", "蛋白质\t约9.0克\n", "钠\t约2.8毫克\t（未计粳米）\n",
          "盐适量\t用量为“适量”\n", "紫苏叶6克\t食物书中没有这种食物\n"}) {
        EXPECT_NE(estimate.find(line), std::string::npos) << line << " in\n" << estimate;
    }

    // What the nutrient windows read back from the book.
    const auto book = readFactsBook("out/yysj");
    ASSERT_TRUE(book);
    EXPECT_EQ(book->source, "测试");
    ASSERT_TRUE(book->food("粳米"));
    // The category comes from the swsj.toml record, not from the facts folder.
    EXPECT_EQ(book->food("粳米")->category, "谷薯类");
    ASSERT_EQ(book->intakes.size(), 1u);
    EXPECT_EQ(book->intakes[0].nutrient, Nutrient::Sodium);
    EXPECT_EQ(book->intakes[0].men, 1500);
    // 食盐 with 39000 comes before 大枣 with 7, which is not the order of per100g.toml.
    const auto sodium = book->amounts(Nutrient::Sodium);
    ASSERT_EQ(sodium.size(), 2u);
    EXPECT_EQ(sodium[0].food, "食盐");
    EXPECT_EQ(sodium[1].food, "大枣（红枣）");

    ASSERT_EQ(run("nutrients out/yysj"), 0) << fileBytes("err.txt");
    const std::string csv = fileBytes("out.txt");
    // The CSV starts with a UTF-8 byte order mark, and its rows end in CRLF.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF食物,能量（千卡）,蛋白质（克）", 0), 0u) << csv;
    // The rows keep the order of the file, not of the keys.
    EXPECT_NE(csv.find("）,不列每100克\r\n粳米,345,7.7,,,,,,,,,,,,,,,,,,,\r\n大枣（红枣）,"), std::string::npos) << csv;
}

}  // namespace
}  // namespace soravel
