#include <gtest/gtest.h>

#include <cstdlib>

#include "content_source.h"
#include "data/record_dump.h"
#include "test_directory.h"

namespace soravel {
namespace {

using testing::fileBytes;
using testing::TestDirectory;
using testing::writeBytes;

const std::string kTool = SORAVEL_DB_TOOL;

int run(const std::string& arguments) { return std::system((kTool + " " + arguments + " >out.txt 2>err.txt").c_str()); }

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
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(run("build --out out good.toml bad.toml"), 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists("out/data.edb")) << c.what;
        EXPECT_NE(fileBytes("err.txt").find("bad.toml:"), std::string::npos) << c.what;
    }
}

TEST(ContentTool, ExportThenBuildGivesTheSameRecords) {
    TestDirectory dir;
    std::string awkward = std::string(kGood) + "\n[[record]]\ncategory = \"\\\"引号\\\" \\\\ \\t\"\nname = \"\\n开头换行\\r\\n\"\n";
    writeBytes("data.toml", awkward);
    ASSERT_EQ(run("build --out one data.toml"), 0) << fileBytes("err.txt");
    ASSERT_EQ(run("export one/data > /dev/null; " + kTool + " export one/data > again.toml; true"), 0);
    ASSERT_EQ(run("build --out two again.toml"), 0) << fileBytes("err.txt");
    std::string error;
    const auto first = dumpRecords("one/data", error);
    EXPECT_EQ(first.size(), 3u) << error;
    EXPECT_EQ(dumpRecords("two/data", error), first);
}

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
    for (int i = 0; i < 200; ++i) {
        source += "\n[[record]]\ncategory = \"类\"\nname = \"名" + std::to_string(i) + "\"\nusage = \"" +
                  std::string(2000, 'x') + "\"\n";
    }
    writeBytes("data.toml", source);
    // The disk fills up while the records are written: writes past 100 blocks fail.
    const std::string command = "trap '' XFSZ; ulimit -f 100; " + kTool + " build --out out data.toml 2>err.txt";
    EXPECT_NE(std::system(command.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_empty("out")) << std::filesystem::directory_iterator("out")->path();
}

TEST(ContentTool, LintFindsWhatTheContentRulesForbid) {
    struct Case {
        const char* what;
        std::string records;
        const char* expected;
    };
    const std::string therapy = "[database]\nalias = \"data\"\n";
    const std::string remedy =
        "\n[[record]]\ncategory = \"咳嗽\"\nname = \"川贝梨\"\ningredients = \"雪梨1个，冰糖10克。\"\n"
        "preparation = \"蒸熟。\"\nusage = \"每日1次。\"\nefficacy = \"润肺止咳。\"\n";
    const std::vector<Case> cases = {
        {"clean", therapy + remedy, ""},
        {"duplicate", therapy + remedy + remedy, "duplicate category and name"},
        {"ASCII comma in prose", therapy + remedy.substr(0, remedy.find("雪梨")) + "雪梨1个,冰糖10克。\"\n"
             "preparation = \"蒸熟。\"\nusage = \"每日1次。\"\nefficacy = \"润肺止咳。\"\n", "ASCII punctuation in ingredients"},
        {"no amounts", therapy + "\n[[record]]\ncategory = \"咳嗽\"\nname = \"梨\"\ningredients = \"雪梨适量。\"\n"
             "preparation = \"蒸熟。\"\nusage = \"每日1次。\"\nefficacy = \"润肺。\"\n", "ingredients without amounts"},
        {"empty field", therapy + "\n[[record]]\ncategory = \"咳嗽\"\nname = \"梨\"\ningredients = \"雪梨1个。\"\n",
         "empty preparation"},
        {"category row", therapy + "\n[[record]]\ncategory = \"咳嗽\"\n", ""},
        // Once a stack overflow: the amounts were matched by a regular expression.
        {"a number of 300,000 digits", therapy + "\n[[record]]\ncategory = \"咳嗽\"\nname = \"梨\"\ningredients = \"雪梨" +
             std::string(300000, '1') + "个。\"\npreparation = \"蒸熟。\"\nusage = \"每日1次。\"\nefficacy = \"润肺。\"\n", ""},
        {"food without figures", "[database]\nalias = \"swsj\"\n\n[[record]]\ncategory = \"水果类\"\nname = \"苹果\"\n"
             "nutrients = \"每100克约含能量52千卡。\"\nanalysis = \"好。\"\nnotes = \"性平。\"\nrecipes = \"1、苹果1个。\"\n",
         "nutrients lack 蛋白质"},
        {"same food twice", "[database]\nalias = \"xksj\"\n\n[[record]]\nfirst = \"柿子\"\nsecond = \"柿子\"\nabout = \"无。\"\n",
         "names the same food twice"},
        {"reversed pair", "[database]\nalias = \"xksj\"\n\n[[record]]\nfirst = \"甲\"\nsecond = \"乙\"\nabout = \"无。\"\n"
             "\n[[record]]\nfirst = \"乙\"\nsecond = \"甲\"\nabout = \"无。\"\n", "duplicate pair"},
    };
    for (const auto& c : cases) {
        TestDirectory dir;
        writeBytes("c.toml", c.records);
        std::string error;
        const auto source = readContentSource("c.toml", error);
        ASSERT_TRUE(source) << c.what << ": " << error;
        const auto problems = lintContentSource(*source);
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
        } else {
            ASSERT_FALSE(problems.empty()) << c.what;
            EXPECT_NE(problems[0].find(c.expected), std::string::npos) << c.what << ": " << problems[0];
        }
    }
}

}  // namespace
}  // namespace soravel
