// A search over 100,000 records that matches nothing, so every record is read
// and compared, beside a raw SQLite scan of the field it reads. Targets: within
// 3x for Chinese text, within 6x for pinyin.
#include "bench_data.h"
#include "browse/browse.h"
#include "store/record_store.h"

namespace soravel {
namespace {

void searchEverything(benchmark::State& state, const std::string& text) {
    const std::string name = bench::syntheticDirectory("data") + "/data";
    const double floor = bench::bestMilliseconds(5, [&] { bench::rawScan(name + ".edb", "f1"); });
    if (!openDatabase(name)) {
        state.SkipWithError(lastOpenError().c_str());
        return;
    }
    bench::measureAgainstFloor(state, floor, [&] {
        if (findFirstMatch(1, text)) state.SkipWithError("the text was found");
    });
    closeDatabase();
}

void BM_SearchMatchingNothing(benchmark::State& state) {
    searchEverything(state, "感冒发烧");
}
BENCHMARK(BM_SearchMatchingNothing)->Unit(benchmark::kMillisecond)->Iterations(10);

// Pinyin that starts like several syllables of the data but finds nothing.
void BM_PinyinSearchMatchingNothing(benchmark::State& state) {
    searchEverything(state, "ganmao");
}
BENCHMARK(BM_PinyinSearchMatchingNothing)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace soravel
