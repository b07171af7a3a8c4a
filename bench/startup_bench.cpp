// Whole-process start-up: the program to its main window on the supplied
// content, beside a bare Qt program showing one empty window.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_data.h"

namespace soravel {
namespace {

const std::string& contentDirectory() {
    static std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "soravel-bench-XXXXXX").string();
        std::string made = mkdtemp(pattern.data());
        bench::run(std::string(SORAVEL_DB_TOOL) + " build --out " + made + " --ini " + SORAVEL_CONTENT_DIR +
                   "/*.toml >/dev/null");
        return made;
    }();
    return dir;
}

void BM_StartBareQtWindow(benchmark::State& state) {
    for (auto _ : state) bench::run("QT_QPA_PLATFORM=offscreen " + std::string(SORAVEL_BARE_WINDOW) + " 2>/dev/null");
}
BENCHMARK(BM_StartBareQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartProgram(benchmark::State& state) {
    const std::string command =
        "cd " + contentDirectory() + " && " + SORAVEL_DRIVER + " </dev/null >/dev/null 2>&1";
    for (auto _ : state) bench::run(command);
}
BENCHMARK(BM_StartProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace soravel
