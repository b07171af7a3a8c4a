// The search over 100,000 records beside a raw SQLite scan of the field it
// reads; the ratio of the best times of each is the figure to watch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "browse/browse.h"
#include "platform/record_store.h"

namespace soravel {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A temporary directory with the synthetic general database, made on first
// use and removed when the run ends.
class SyntheticData {
public:
    static const std::string& database() {
        static SyntheticData data;
        return data.name_;
    }

private:
    SyntheticData() {
        std::string pattern = (fs::temp_directory_path() / "soravel-search-bench-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        name_ = (dir_ / "data").string();
        const std::string command = std::string(SORAVEL_DB_TOOL) + " synth --records 100000 --out " + name_ + " >/dev/null";
        if (std::system(command.c_str()) != 0) {
            std::cerr << "failed: " << command << "\n";
            std::exit(1);
        }
    }
    ~SyntheticData() {
        std::error_code error;
        fs::remove_all(dir_, error);
    }

    fs::path dir_;
    std::string name_;
};

// Reads field 1 of every record straight from the file; gives the bytes read.
long long rawScanOfCategories() {
    sqlite3* db = nullptr;
    sqlite3_open_v2((SyntheticData::database() + ".edb").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT f1 FROM record ORDER BY id", -1, &st, nullptr);
    long long bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        bytes += sqlite3_column_bytes(st, 0);
        benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

template <typename Work>
double bestMilliseconds(int runs, Work work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

void BM_RawScanOfCategories(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rawScanOfCategories());
}
BENCHMARK(BM_RawScanOfCategories)->Unit(benchmark::kMillisecond);

// Searches the categories for a text no record matches, so every record is
// read and compared, and reports the best time against the raw scan's best.
void searchEverything(benchmark::State& state, const std::string& text) {
    const double rawMs = bestMilliseconds(5, [] { benchmark::DoNotOptimize(rawScanOfCategories()); });
    if (!openDatabase(SyntheticData::database())) {
        state.SkipWithError(lastOpenError().c_str());
        return;
    }
    double bestMs = 1e300;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool found = findFirstMatch(1, text);
        bestMs = std::min(bestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (found) state.SkipWithError("the text was found");
    }
    closeDatabase();
    state.counters["best_ms"] = bestMs;
    state.counters["raw_scan_ms"] = rawMs;
    state.counters["vs_raw_scan"] = bestMs / rawMs;
}

void BM_SearchMatchingNothing(benchmark::State& state) { searchEverything(state, "感冒发烧"); }
BENCHMARK(BM_SearchMatchingNothing)->Unit(benchmark::kMillisecond);

// Pinyin that starts like several syllables of the data but finds nothing.
void BM_PinyinSearchMatchingNothing(benchmark::State& state) { searchEverything(state, "ganmao"); }
BENCHMARK(BM_PinyinSearchMatchingNothing)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace soravel
