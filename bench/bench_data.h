// Data the benchmarks share, made once per run in a temporary directory.
#pragma once

#include <sqlite3.h>

#include <string>

namespace soravel::bench {

// A directory holding a 100,000-record therapy database under `alias`.
const std::string& syntheticDirectory(const std::string& alias);

// The floor: a raw SQLite scan of fields 1 and 2 of NAME.edb; gives the bytes read.
long long rawScan(const std::string& edb);

// Runs a shell command; aborts the benchmark run when it fails.
void run(const std::string& command);

}  // namespace soravel::bench
