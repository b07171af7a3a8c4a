// The full-text search over 100,000 records, through the window's handlers
// (typing the query until the list shows it), beside a scan of every field
// with the same matching. Targets: a hit in about 1% of the records within
// 0.2x the scan, a miss within 0.05x. Also: the index build beside a raw read
// of the same texts (target within 5x), the index file's size beside the
// books' text size, and the main search's pinyin path through the main
// window's 查询 button beside a raw scan of the field it reads (within 3x).
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "bench_data.h"
#include "find/find.h"
#include "forms/names.h"
#include "index/search_index.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace soravel {
namespace {

// Every text of a book: the short fields and the long texts, as SQLite reads them.
long long rawReadOfTexts(const std::string& name) {
    long long bytes = bench::rawScan(name + ".edb", "f1, f2");
    sqlite3* db = nullptr;
    sqlite3_open_v2((name + ".edt").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM longtext", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        bytes += sqlite3_column_bytes(st, 0);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

// The program on the synthetic general book, its index in a cache of the run's own.
const std::string& findDirectory() {
    const std::string& dir = bench::syntheticDirectory("data");
    setenv("XDG_CACHE_HOME", bench::scratchDirectory("cache").c_str(), 1);
    bench::useProgramIn(dir);
    return dir;
}

void openFindWindow() {
    std::string error;
    driver::clickMenu(ui::kMainWindow, ui::kFindMenu, ui::kFindEverythingItem, error);
    driver::settle();
}

void BM_FindIndexBuild(benchmark::State& state) {
    const std::string dir = findDirectory();
    long long textBytes = 0;
    const double floor = bench::bestMilliseconds(3, [&] { textBytes = rawReadOfTexts(dir + "/data"); });
    openFindWindow();
    bench::measureAgainstFloor(
        state, floor,
        [&] {
            searchIndexReady();  // starts the build on its own thread
            waitForSearchIndex();
        },
        [] {
            waitForSearchIndex();
            std::filesystem::remove(searchIndexPath());
            indexEveryBook();
        });
    state.counters["index_MB"] = static_cast<double>(std::filesystem::file_size(searchIndexPath())) / 1e6;
    state.counters["text_MB"] = static_cast<double>(textBytes) / 1e6;
}
BENCHMARK(BM_FindIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Typing the query until the list shows every result, with the index built.
void findThroughWindow(benchmark::State& state, const std::string& query) {
    findDirectory();
    openFindWindow();
    searchIndexReady();
    waitForSearchIndex();
    if (!searchIndexReady()) {
        state.SkipWithError("the index was not built");
        return;
    }
    const BookChoice all{true, true, true, true, true};
    size_t scanned = 0;
    const double floor = bench::bestMilliseconds(3, [&] { scanned = scanEverywhere(parseQuery(query), all).size(); });
    std::string error;
    bench::measureAgainstFloor(
        state, floor,
        [&] {
            driver::type(ui::kFindWindow, ui::kFindQueryBox, query, error);
            driver::settle();
        },
        [&] { driver::type(ui::kFindWindow, ui::kFindQueryBox, "", error); });
    if (findResults().size() != scanned) state.SkipWithError("the index found other entries than the scan");
    state.counters["results"] = static_cast<double>(findResults().size());
}

// Two characters that stand side by side in about 1% of the synthetic records.
void BM_FindHit(benchmark::State& state) {
    findThroughWindow(state, "姜虾");
}
BENCHMARK(BM_FindHit)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_FindMiss(benchmark::State& state) {
    findThroughWindow(state, "榴莲");
}
BENCHMARK(BM_FindMiss)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The main search for pinyin that finds nothing, so every category is read
// and compared: the 查询 button's handler, its message answered at once.
void BM_MainSearchPinyin(benchmark::State& state) {
    const std::string dir = findDirectory();
    const double floor = bench::bestMilliseconds(5, [&] { bench::rawScan(dir + "/data.edb", "f1"); });
    std::string error;
    driver::click(ui::kMainWindow, ui::kGeneralBookButton, error);
    driver::type(ui::kMainWindow, ui::kQueryBox, "ganmao", error);
    bench::measureAgainstFloor(state, floor, [&] {
        driver::click(ui::kMainWindow, ui::kSearchButton, error);
        driver::settle();
    });
}
BENCHMARK(BM_MainSearchPinyin)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
}  // namespace soravel
