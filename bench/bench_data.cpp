#include "bench_data.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

namespace soravel::bench {

void run(const std::string& command) {
    if (std::system(command.c_str()) != 0) {
        std::cerr << "failed: " << command << "\n";
        std::exit(1);
    }
}

const std::string& syntheticDirectory(const std::string& alias) {
    static std::map<std::string, std::string> made;
    auto& dir = made[alias];
    if (dir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "soravel-bench-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        run(std::string(SORAVEL_DB_TOOL) + " synth --records 100000 --out " + dir + "/" + alias + " >/dev/null");
    }
    return dir;
}

long long rawScan(const std::string& edb) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(edb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT f1, f2 FROM record ORDER BY id", -1, &st, nullptr);
    long long bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) bytes += sqlite3_column_bytes(st, 0) + sqlite3_column_bytes(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes;
}

}  // namespace soravel::bench
