/*
 * Gives the benchmarks their shared setup: temporary directories made on first request for a key
 * and removed when the process ends, databases built once by the external tool, the program
 * started offscreen with its settings under the benchmark's own home, and the raw SQLite scan used
 * as a floor. Function-local statics hold the directories and the built flags, so each directory
 * and each build happens once per run.
 */
#include "bench_data.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "app/program.h"
#include "forms/names.h"
#include "scripted_dialogs.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace soravel::bench {

namespace {

// Temporary directories, removed when the run ends.
struct Directories {
    // Maps a key to its directory path; the path stays empty until operator[] first asks for that
    // key.
    std::map<std::string, std::string> made;
    ~Directories() {
        std::error_code error;
        for (const auto& [key, dir] : made) std::filesystem::remove_all(dir, error);
    }
    std::string& operator[](const std::string& key) {
        auto& dir = made[key];
        // An empty path means not made yet; mkdtemp fills in the XXXXXX of the pattern with a
        // fresh, unique directory name.
        if (dir.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "soravel-bench-XXXXXX").string();
            dir = mkdtemp(pattern.data());
        }
        return dir;
    }
};

// A function-local static, so its destructor runs at process exit, after every benchmark, and
// removes every directory made.
Directories& directories() {
    static Directories dirs;
    return dirs;
}

}  // namespace

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::cerr << "failed: " << command << "\n";
        std::exit(1);
    }
}

const std::string& scratchDirectory(const std::string& key) {
    return directories()["scratch-" + key];
}

const std::string& homeDirectory() {
    static bool made = false;
    const std::string& home = directories()["home"];
    if (!made) {
        for (const char* folder : {"config", "cache", "data"}) std::filesystem::create_directories(home + "/" + folder);
        made = true;
    }
    return home;
}

std::string homeVariables() {
    const std::string& home = homeDirectory();
    return "XDG_CONFIG_HOME=" + home + "/config XDG_CACHE_HOME=" + home + "/cache XDG_DATA_HOME=" + home + "/data";
}

void useProgramIn(const std::string& dir) {
    // Static, so the answers object outlives every call that hands its address to setDialogHook.
    static testing::ScriptedDialogs answers(Answer::Yes);
    std::filesystem::current_path(dir);
    // Once the main window is open, later calls only change the current directory; the XDG
    // variables below must be set before the toolkit and program start so their settings are read
    // from the benchmark home.
    if (isWindowOpen(ui::kMainWindow)) return;
    const std::string& home = homeDirectory();
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    driver::startToolkit();
    setDialogHook(&answers);
    startProgram();
}

const std::string& syntheticDirectory(const std::string& alias) {
    static std::map<std::string, bool> built;
    const std::string& dir = directories()["synth-" + alias];
    if (!built[alias]) {
        run(std::string(SORAVEL_DB_TOOL) + " synth --records 100000 --out " + dir + "/" + alias + " >/dev/null");
        built[alias] = true;
    }
    return dir;
}

const std::string& contentDirectory() {
    static bool built = false;
    const std::string& dir = directories()["content"];
    if (!built) {
        run(std::string(SORAVEL_DB_TOOL) + " build --out " + dir + " --ini " + SORAVEL_CONTENT_DIR +
            "/*.toml >/dev/null");
        built = true;
    }
    return dir;
}

long long rawScan(const std::string& edb, const std::string& columns) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(edb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ("SELECT " + columns + " FROM record ORDER BY id").c_str(), -1, &st, nullptr);
    long long bytes = 0;
    // Taken from the prepared statement, so "f1, f2" gives 2 columns for every row.
    const int count = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < count; ++c) {
            // Fetching each value as text keeps the read from being skipped; the byte count is
            // that text's length.
            benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            bytes += sqlite3_column_bytes(st, c);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

}  // namespace soravel::bench
