// Switching to a 100,000-record database, which fills the real tree control,
// beside a raw SQLite scan of the same fields. Target: within 5x.
// Zooming the whole program one step with that tree shown, beside building
// the tree. Target: within 1x.
#include "bench_data.h"
#include "forms/names.h"
#include "reading/reading.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace soravel {
namespace {

void BM_SwitchToLargeDatabase(benchmark::State& state) {
    const std::string dir = bench::syntheticDirectory("slys");
    bench::useProgramIn(dir);
    const double floor = bench::bestMilliseconds(5, [&] { bench::rawScan(dir + "/slys.edb", "f1, f2"); });
    std::string error;
    bench::measureAgainstFloor(state, floor, [&] {
        driver::click(ui::kMainWindow, ui::kDishBookButton, error);  // the sidebar switch, through the window's event
        driver::settle();
    });
    state.counters["items"] = itemCount(ui::kMainWindow, ui::kCategoryTree);
}
BENCHMARK(BM_SwitchToLargeDatabase)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_ZoomWithLargeTree(benchmark::State& state) {
    bench::useProgramIn(bench::syntheticDirectory("slys"));
    std::string error;
    driver::click(ui::kMainWindow, ui::kDishBookButton, error);
    driver::settle();
    int step = 1;
    bench::measureInTurns(
        state,
        [&] {
            driver::click(ui::kMainWindow, ui::kDishBookButton, error);  // the book shown afresh builds its tree
            driver::settle();
        },
        [&] {
            // Up and down in turns, one step each time.
            zoomBy(step);
            step = -step;
            driver::settle();
        });
    state.counters["items"] = itemCount(ui::kMainWindow, ui::kCategoryTree);
}
BENCHMARK(BM_ZoomWithLargeTree)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

}  // namespace
}  // namespace soravel
