/*
 * Tests readIniItem through a table of file contents. Each case is written as slxt.ini in a fresh
 * temporary directory, and one section and key are read back from it. Every case where the item
 * cannot be read expects an empty text, whatever the reason. A separate test puts a folder at the
 * path.
 */
#include "text/ini_file.h"

#include <gtest/gtest.h>

#include "test_directory.h"
#include "test_names.h"

namespace soravel {
namespace {

struct IniCase {
    const char* what;
    std::string bytes;  // the file; "<none>" for no file
    const char* section;
    const char* key;
    const char* expected;
};

// For the size limit: the header "[zxbb]\nrjbb=2.39\n" is 17 bytes. The padding alone makes the
// larger case 65553 bytes, and the padding minus 17 bytes makes the other case exactly 65536.
const std::string kPadding(64 * 1024, ';');

// The explicit length in the binary case keeps the NUL byte in the string; a plain literal would
// end at it.
const IniCase kCases[] = {
    {"a plain key", "[zxbb]\nrjbb=2.39\n", "zxbb", "rjbb", "2.39"},
    {"CR LF lines", "[zxbb]\r\nrjbb=2.39\r\n[cjsj]\r\nxksj=2026-11-10\r\n", "cjsj", "xksj", "2026-11-10"},
    {"spaces and tabs around names and values", "  [ sjkdx ]  \n\t slsj \t=  3 条 \n", "sjkdx", "slsj", "3 条"},
    {"an empty value", "[zxbb]\nrjbb=\n", "zxbb", "rjbb", ""},
    {"an equals sign inside the value", "[zxbb]\nrjbb=a=b\n", "zxbb", "rjbb", "a=b"},
    {"names ignore ASCII letter case", "[ZXBB]\nRJBB=2.39\n", "zxbb", "rjbb", "2.39"},
    {"the first of two equal keys", "[zxbb]\nrjbb=1\nrjbb=2\n", "zxbb", "rjbb", "1"},
    {"a comment line", "[zxbb]\n;rjbb=1\n  ; rjbb=2\nrjbb=3\n", "zxbb", "rjbb", "3"},
    {"the key in another section", "[sjkdx]\nrjbb=2.39\n[zxbb]\nother=1\n", "zxbb", "rjbb", ""},
    {"a key before any section", "rjbb=2.39\n[zxbb]\n", "zxbb", "rjbb", ""},
    {"a missing section", "[zxbb]\nrjbb=2.39\n", "cjsj", "rjbb", ""},
    {"a line without an equals sign", "[zxbb]\nrjbb\n", "zxbb", "rjbb", ""},
    {"no final line break", "[zxbb]\nrjbb=2.39", "zxbb", "rjbb", "2.39"},
    {"a UTF-8 byte order mark", "\xEF\xBB\xBF[zxbb]\nrjbb=版本\n", "zxbb", "rjbb", "版本"},
    {"GBK text", "[cjsj]\r\nslsj=\xB0\xE6\xB1\xBE\xB6\xFE\r\n", "cjsj", "slsj", "版本二"},
    {"GBK in a section name", "[\xCA\xB3\xC1\xC6]\nrjbb=1\n", "食疗", "rjbb", "1"},
    {"neither UTF-8 nor GBK", "[zxbb]\nrjbb=\x80\xFF\x81\n", "zxbb", "rjbb", ""},
    {"binary garbage with NUL bytes", std::string("[zxbb]\nrjbb=2.39\n\0\x01\x02", 19), "zxbb", "rjbb", ""},
    {"larger than 64 KiB", "[zxbb]\nrjbb=2.39\n" + kPadding, "zxbb", "rjbb", ""},
    {"exactly 64 KiB", "[zxbb]\nrjbb=2.39\n" + kPadding.substr(17), "zxbb", "rjbb", "2.39"},
    {"an empty file", "", "zxbb", "rjbb", ""},
    {"no file", "<none>", "zxbb", "rjbb", ""},
};

class IniFile : public ::testing::TestWithParam<IniCase> {};

TEST_P(IniFile, ReadsItemsOrGivesEmptyText) {
    const IniCase& c = GetParam();
    // Makes a fresh directory current, so the relative name "slxt.ini" refers to that test's own
    // file.
    testing::TestDirectory dir;
    if (c.bytes != "<none>") testing::writeBytes("slxt.ini", c.bytes);
    // Streams the description after the check, so a failure names its case.
    EXPECT_EQ(readIniItem("slxt.ini", c.section, c.key), c.expected) << c.what;
}

// Turns each description into a GoogleTest name by replacing every character that is not a letter
// or digit.
INSTANTIATE_TEST_SUITE_P(Cases, IniFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testing::testName(info.param.what); });

TEST(IniFileFolder, AFolderReadsAsMissing) {
    testing::TestDirectory dir;
    // The path exists but is a directory, and it must give the same empty text as a missing file.
    std::filesystem::create_directory("slxt.ini");
    EXPECT_EQ(readIniItem("slxt.ini", "zxbb", "rjbb"), "");
}

}  // namespace
}  // namespace soravel
