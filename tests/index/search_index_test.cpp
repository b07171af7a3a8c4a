// The index answers every query as reading the books does, however its file
// was left, and a disk that takes no writes leaves the search to the scan.
#include "index/search_index.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fault_vfs.h"
#include "find/find.h"
#include "fixtures.h"
#include "store/files.h"
#include "test_directory.h"

namespace soravel {
namespace {

namespace fs = std::filesystem;

const char* const kQueries[] = {"粳米", "蒸熟", "粳米 葱白", "紅糖", "ｖｃ", "vitamin c", "bc",    "shanyao", "ks",
                                "红枣", "柿子", "榴莲",      "，",   "克",   "10",        "苹 果", "g",       "雪"};

constexpr BookChoice kAllBooks{true, true, true, true, true};

std::uint64_t roomyDisk(const std::string&) {
    return std::uint64_t{1} << 40;
}

std::string listed(const std::vector<FindResult>& results) {
    std::string out;
    for (const FindResult& r : results) {
        out += std::string(bookInfo(r.book).alias) + " " + std::to_string(r.record) + " " + std::to_string(r.field) +
               " " + r.snippet + "\n";
    }
    return out;
}

class SearchIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing::buildFixtures({"data", "swsj", "slys", "xksj", "wdsj-find"}));
        setenv("XDG_CACHE_HOME", (dir_.path() / "cache").c_str(), 1);
        setFreeSpaceHook(roomyDisk);  // whatever the machine running the tests has left
        indexEveryBook();
    }
    void TearDown() override {
        waitForSearchIndex();
        setFreeSpaceHook(nullptr);
        testing::disarmFaults();
    }

    // Builds the index and checks that it answers each query as the scan does.
    void expectIndexAnswersAsScan() {
        EXPECT_FALSE(searchIndexReady());
        waitForSearchIndex();
        ASSERT_TRUE(searchIndexReady());
        for (const char* query : kQueries) {
            const auto terms = parseQuery(query);
            EXPECT_EQ(listed(findEverywhere(terms, kAllBooks)), listed(scanEverywhere(terms, kAllBooks))) << query;
        }
    }

    testing::TestDirectory dir_;
    // The test takes each result up itself, by waiting.
    SearchIndexWorker worker_{[](const std::function<void()>&) {}};
};

// On a disk with little room the index is not built: the search scans, and
// the next start tries again.
TEST_F(SearchIndexTest, ADiskNearlyFullIsLeftToTheBooks) {
    setFreeSpaceHook([](const std::string&) { return std::uint64_t{100} * 1024 * 1024; });
    EXPECT_FALSE(searchIndexReady());
    waitForSearchIndex();
    EXPECT_FALSE(searchIndexReady());
    EXPECT_FALSE(fs::exists(searchIndexPath()));
    const auto terms = parseQuery("粳米");
    EXPECT_EQ(listed(findEverywhere(terms, kAllBooks)), listed(scanEverywhere(terms, kAllBooks)));
    setFreeSpaceHook(roomyDisk);
    indexEveryBook();  // as at the next start
    expectIndexAnswersAsScan();
}

// A listener that asks for the index again, while the result it hears of is
// taken up, starts the one next job; the call that took the result up starts
// none of its own beside it.
TEST_F(SearchIndexTest, AJobAskedForByItsListenerRunsAlone) {
    int heard = 0;
    setSearchIndexListener([&] {
        if (heard++ == 0) {
            indexedBookChanged("wdsj");
            EXPECT_FALSE(searchIndexReady());
        }
    });
    EXPECT_FALSE(searchIndexReady());
    while (searchIndexBuilding()) searchIndexReady();
    EXPECT_EQ(heard, 2);
    EXPECT_TRUE(searchIndexReady());
    setSearchIndexListener(nullptr);
}

TEST_F(SearchIndexTest, AnswersAsReadingTheBooks) {
    expectIndexAnswersAsScan();
    EXPECT_FALSE(scanEverywhere(parseQuery("克"), kAllBooks).empty());
    EXPECT_TRUE(fs::exists(searchIndexPath()));
    EXPECT_EQ(fs::path(searchIndexPath()).parent_path(), dir_.path() / "cache" / "soravel");
}

TEST_F(SearchIndexTest, DamagedOrMissingIndexIsBuiltAgain) {
    expectIndexAnswersAsScan();
    const std::string path = searchIndexPath();
    const auto size = fs::file_size(path);
    const std::vector<std::pair<const char*, std::function<void()>>> damages = {
        {"deleted", [&] { fs::remove(path); }},
        {"truncated", [&] { fs::resize_file(path, size / 3); }},
        {"garbage",
         [&] {
             std::ofstream out(path, std::ios::binary | std::ios::trunc);
             for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 7919 + 13) % 251));
         }},
    };
    for (const auto& [what, damage] : damages) {
        SCOPED_TRACE(what);
        indexEveryBook();  // as at the next start, with no connection to the old file
        damage();
        expectIndexAnswersAsScan();
    }
}

// A book replaced on disk (a restore, say) is read again.
TEST_F(SearchIndexTest, BookReplacedOnDiskIsReadAgain) {
    expectIndexAnswersAsScan();
    fs::remove("slys.edb");
    fs::remove("slys.edt");
    ASSERT_TRUE(testing::buildFixtures({"data"}, "other"));
    fs::rename("other/data.edb", "slys.edb");
    fs::rename("other/data.edt", "slys.edt");
    expectIndexAnswersAsScan();
}

TEST_F(SearchIndexTest, FullDiskLeavesTheSearchToTheScan) {
    testing::armFault(testing::FaultKind::Write, 1);
    EXPECT_FALSE(searchIndexReady());
    waitForSearchIndex();
    EXPECT_FALSE(searchIndexReady());  // not tried again until a book changes
    EXPECT_FALSE(searchIndexBuilding());
    for (const char* query : kQueries) {
        const auto terms = parseQuery(query);
        EXPECT_EQ(listed(findEverywhere(terms, kAllBooks)), listed(scanEverywhere(terms, kAllBooks))) << query;
    }
    testing::disarmFaults();
}

}  // namespace
}  // namespace soravel
