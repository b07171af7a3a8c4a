// Switching to a 100,000-record database, which fills the real tree control,
// beside a raw SQLite scan of the same fields. Target: within 5x.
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
    static AnswerOk answers;
    const std::string dir = bench::syntheticDirectory("slys");
    if (!isWindowOpen("main")) {
        std::filesystem::current_path(dir);
        static int argc = 1;
        static char name[] = "soravel_bench";
        static char* argv[] = {name, nullptr};
        driver::startToolkit(argc, argv);
        setDialogHook(&answers);
        startProgram();
    }
    const double floor = bench::bestMilliseconds(5, [&] { bench::rawScan(dir + "/slys.edb", "f1, f2"); });
    std::string error;
    bench::measureAgainstFloor(state, floor, [&] {
        driver::click("main", "图形按钮3", error);  // the sidebar switch, through the window's event
        driver::settle();
    });
    state.counters["items"] = itemCount("main", "树型框1");
}
BENCHMARK(BM_SwitchToLargeDatabase)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
}  // namespace soravel
