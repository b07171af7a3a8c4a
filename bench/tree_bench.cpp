// Switching to a 100,000-record database and filling the real tree control.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/program.h"
#include "bench_data.h"
#include "platform/driver_support.h"
#include "platform/toolkit.h"

namespace soravel {
namespace {

// The synthetic directory has no general database: its message is answered.
struct AnswerOk : DialogHook {
    int message(const std::string&, int, const std::optional<std::string>&) override { return kAnswerYes; }
    std::optional<std::string> input(const std::string&, const std::string&) override { return std::nullopt; }
};

void BM_SwitchToLargeDatabase(benchmark::State& state) {
    static bool started = false;
    static AnswerOk answers;
    const std::string dir = bench::syntheticDirectory("slys");
    if (!started) {
        std::filesystem::current_path(dir);
        static int argc = 1;
        static char name[] = "soravel_bench";
        static char* argv[] = {name, nullptr};
        driver::startToolkit(argc, argv);
        setDialogHook(&answers);
        startProgram();
        started = true;
    }
    std::string error;
    for (auto _ : state) {
        driver::click("main", "图形按钮3", error);  // the sidebar switch, through the window's event
        driver::settle();
    }
    state.counters["items"] = itemCount("main", "树型框1");
}
BENCHMARK(BM_SwitchToLargeDatabase)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawScanForTree(benchmark::State& state) {
    const std::string edb = bench::syntheticDirectory("slys") + "/slys.edb";
    for (auto _ : state) benchmark::DoNotOptimize(bench::rawScan(edb));
}
BENCHMARK(BM_RawScanForTree)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace soravel
