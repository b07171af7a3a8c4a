// Opening a database and walking all its records, beside the raw scan.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_data.h"
#include "platform/record_store.h"

namespace soravel {
namespace {

void BM_RawScanOfNames(benchmark::State& state) {
    const std::string edb = bench::syntheticDirectory("walk") + "/walk.edb";
    for (auto _ : state) benchmark::DoNotOptimize(bench::rawScan(edb));
}
BENCHMARK(BM_RawScanOfNames)->Unit(benchmark::kMillisecond);

void BM_OpenAndWalk(benchmark::State& state) {
    const std::string name = bench::syntheticDirectory("walk") + "/walk";
    for (auto _ : state) {
        openDatabase(name);
        long long bytes = 0;
        goFirst();
        for (int i = 1; i <= recordCount(); ++i, skipRecords()) bytes += readField(1).size() + readField(2).size();
        benchmark::DoNotOptimize(bytes);
        closeDatabase();
    }
}
BENCHMARK(BM_OpenAndWalk)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace soravel
