// The reading window's costs, each beside its floor:
// - start-up to the main window shown with the settings read and the entry
//   remembered from the last run shown, beside a bare Qt program showing one
//   Chinese label (target: within 1.3x);
// - one zoom step with a 100,000-entry tree shown, beside that tree's own
//   build (target: within 1x);
// - the whole program's start on a 100,000-record general book, beside the
//   same start on the supplied one (target: within 2x).
#include <filesystem>
#include <fstream>

#include "bench_data.h"
#include "forms/names.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace fs = std::filesystem;

namespace soravel {
namespace {

// The driver started in `dir` with settings from `config`, to its main window.
std::string programStart(const std::string& dir, const std::string& config) {
    const std::string& home = bench::homeDirectory();
    return "cd " + dir + " && QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=" + config + " XDG_CACHE_HOME=" + home +
           "/cache XDG_DATA_HOME=" + home + "/data " + SORAVEL_DRIVER + " </dev/null >/dev/null 2>&1";
}

void BM_StartToRememberedEntry(benchmark::State& state) {
    // The reader closed the program on a food, in a larger window at 125 %.
    const std::string config = bench::scratchDirectory("remembered");
    fs::create_directories(config + "/soravel");
    std::ofstream(config + "/soravel/soravel.ini") << "[window]\nleft=40\ntop=30\nwidth=1100\nheight=760\nzoom=125\n"
                                                      "[last]\nbook=swsj\nentry\\book=swsj\n"
                                                      "entry\\category=蔬菜类\nentry\\name=白菜\n";
    const std::string bare = "QT_QPA_PLATFORM=offscreen " + std::string(SORAVEL_BARE_LABEL_WINDOW) + " 2>/dev/null";
    const std::string program = programStart(bench::contentDirectory(), config);
    bench::run(program);  // warm the caches for both alike
    bench::measureInTurns(
        state, [&] { bench::run(bare); }, [&] { bench::run(program); });
}
BENCHMARK(BM_StartToRememberedEntry)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void BM_ZoomStepOnLargeTree(benchmark::State& state) {
    const std::string dir = bench::syntheticDirectory("data");
    bench::useProgramIn(dir);
    std::string error;
    driver::click(ui::kMainWindow, ui::kGeneralBookButton, error);  // the general book, from this directory
    driver::settle();
    bool larger = true;
    bench::measureInTurns(
        state,
        [&] {
            // 刷新: the tree built again
            driver::clickToolbar(ui::kMainWindow, ui::kMainToolbar, static_cast<int>(ui::MainTool::Refresh), error);
            driver::settle();
        },
        [&] {
            driver::clickMenu(ui::kMainWindow, ui::kViewMenu, larger ? ui::kZoomInItem : ui::kZoomOutItem, error);
            driver::settle();
            larger = !larger;
        });
    state.counters["items"] = itemCount(ui::kMainWindow, ui::kCategoryTree);
}
BENCHMARK(BM_ZoomStepOnLargeTree)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_StartOnLargeGeneralBook(benchmark::State& state) {
    const std::string config = bench::scratchDirectory("nothing-remembered");
    const std::string small = programStart(bench::contentDirectory(), config);
    const std::string large = programStart(bench::syntheticDirectory("data"), config);
    bench::run(large);  // warm the caches for both alike
    bench::run(small);
    bench::measureInTurns(
        state, [&] { bench::run(small); }, [&] { bench::run(large); });
}
BENCHMARK(BM_StartOnLargeGeneralBook)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

}  // namespace
}  // namespace soravel
