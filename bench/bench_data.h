// What the benchmarks share. Each target benchmark times its own floor in the
// same run and reports the ratio as the counter "vs_floor".
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace soravel::bench {

// A temporary directory holding a 100,000-record therapy database under
// `alias`, made on first use and removed when the run ends.
const std::string& syntheticDirectory(const std::string& alias);

// A temporary directory holding the supplied databases built from content/.
const std::string& contentDirectory();

// The floor for reading names: a raw SQLite scan of `columns` ("f1" or
// "f1, f2") of NAME.edb in record order; gives the bytes read.
long long rawScan(const std::string& edb, const std::string& columns);

// Starts the program's windows offscreen (once) and makes `dir` the data
// directory; dialogs are answered OK or No. Its settings live in the
// benchmark's own home.
void useProgramIn(const std::string& dir);

// The benchmark's own home for the program's settings (config/, cache/,
// data/), never the user's; and the same as variables for a shell command.
const std::string& homeDirectory();
std::string homeVariables();

// A temporary directory of the benchmark's own.
const std::string& scratchDirectory(const std::string& key);

// Runs a shell command; ends the benchmark run when it fails.
void run(const std::string& command);

template <typename Work>
double bestMilliseconds(int runs, Work&& work) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best =
            std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Times each iteration of `work` (after an untimed `prepare`), then reports
// the best time beside the floor's best.
template <typename Work, typename Prepare = void (*)()>
void measureAgainstFloor(
    benchmark::State& state, double floorMs, Work&& work, Prepare prepare = [] {}) {
    double best = 1e300;
    for (auto _ : state) {
        prepare();
        best = std::min(best, bestMilliseconds(1, work));
    }
    state.counters["best_ms"] = best;
    state.counters["floor_ms"] = floorMs;
    state.counters["vs_floor"] = best / floorMs;
}

// Times the floor and the work in turns, once each per iteration, and reports
// the best of each: a machine busy with other work slows both alike.
template <typename Floor, typename Work>
void measureInTurns(benchmark::State& state, Floor&& floor, Work&& work) {
    double bestFloor = 1e300, best = 1e300;
    for (auto _ : state) {
        bestFloor = std::min(bestFloor, bestMilliseconds(1, floor));
        best = std::min(best, bestMilliseconds(1, work));
    }
    state.counters["best_ms"] = best;
    state.counters["floor_ms"] = bestFloor;
    state.counters["vs_floor"] = best / bestFloor;
}

}  // namespace soravel::bench
