// Whole-process start-up of the program to its main window on the supplied
// content, beside a bare Qt program showing one empty window. Target: 1.5x.
#include "bench_data.h"

namespace soravel {
namespace {

void BM_StartProgram(benchmark::State& state) {
    const std::string bare = "QT_QPA_PLATFORM=offscreen " + std::string(SORAVEL_BARE_WINDOW) + " 2>/dev/null";
    const std::string program = "cd " + bench::contentDirectory() + " && QT_QPA_PLATFORM=offscreen " +
                                bench::homeVariables() + " " + SORAVEL_DRIVER + " </dev/null >/dev/null 2>&1";
    bench::run(program);  // warm the caches for both alike
    const double floor = bench::bestMilliseconds(10, [&] { bench::run(bare); });
    bench::measureAgainstFloor(state, floor, [&] { bench::run(program); });
}
BENCHMARK(BM_StartProgram)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
}  // namespace soravel
