// Opening a 100,000-record database and walking it with the store's moves,
// beside a raw SQLite scan of the same two fields. Target: within 2x.
#include "bench_data.h"
#include "store/record_store.h"

namespace soravel {
namespace {

void BM_OpenAndWalk(benchmark::State& state) {
    const std::string name = bench::syntheticDirectory("walk") + "/walk";
    const double floor = bench::bestMilliseconds(5, [&] { bench::rawScan(name + ".edb", "f1, f2"); });
    bench::measureAgainstFloor(state, floor, [&] {
        openDatabase(name);
        long long bytes = 0;
        goFirst();
        for (int i = 1; i <= recordCount(); ++i, skipRecords()) bytes += readField(1).size() + readField(2).size();
        benchmark::DoNotOptimize(bytes);
        closeDatabase();
    });
}
BENCHMARK(BM_OpenAndWalk)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace soravel
