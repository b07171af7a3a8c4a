/*
 * Checks that databaseSizeText adds up the byte sizes of the database files present and shows the
 * total in whole kibibytes, rounded down. Each case writes its files into a fresh test directory;
 * the personal book's files and xksj.edt add nothing.
 */
#include <gtest/gtest.h>

#include <map>

#include "info/info.h"
#include "test_directory.h"
#include "test_names.h"

namespace soravel {
namespace {

struct SizeCase {
    const char* what;
    std::map<std::string, size_t> files;  // name -> bytes
    const char* expected;
};

// Worked sums: 6 × 300 + 247 = 2047 bytes gives "1KB"; 3000000 / 1024 = 2929.69 gives "2929KB".
const SizeCase kCases[] = {
    {"no database files", {}, "0KB"},
    {"1023 bytes round down", {{"data.edb", 1023}}, "0KB"},
    {"1024 bytes over two files", {{"data.edb", 1000}, {"xksj.edb", 24}}, "1KB"},
    {"2047 bytes over every counted file",
     {{"data.edt", 300},
      {"data.edb", 300},
      {"slys.edt", 300},
      {"slys.edb", 300},
      {"swsj.edt", 300},
      {"swsj.edb", 300},
      {"xksj.edb", 247}},
     "1KB"},
    {"2048 bytes", {{"swsj.edt", 2048}}, "2KB"},
    {"three million bytes", {{"data.edt", 3000000}}, "2929KB"},
    {"the personal database and xksj.edt are not counted",
     {{"wdsj.edb", 4096}, {"wdsj.edt", 4096}, {"xksj.edt", 4096}, {"slys.edb", 1024}},
     "1KB"},
};

class DatabaseSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DatabaseSize, SumsTheSuppliedFilesInWholeKiB) {
    const SizeCase& c = GetParam();
    testing::TestDirectory dir;
    // Only the size matters, so each file is filled with 'x' bytes.
    for (const auto& [name, bytes] : c.files) testing::writeBytes(name, std::string(bytes, 'x'));
    EXPECT_EQ(databaseSizeText(), c.expected) << c.what;
}

// Each case's test name is made from its `what` text.
INSTANTIATE_TEST_SUITE_P(Cases, DatabaseSize, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return testing::testName(info.param.what); });

}  // namespace
}  // namespace soravel
