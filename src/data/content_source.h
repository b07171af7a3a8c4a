// The human-written content sources: one TOML file per database.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/layouts.h"

namespace soravel {

struct ContentSource {
    std::string file;
    std::string alias;
    std::string updated;
    Layout layout = Layout::Therapy;
    std::vector<std::vector<std::string>> records;  // fields in layout order
    std::vector<int> lines;                         // source line of each record
};

// What is wrong with a source, for the reader: where (from 1) and what, in Chinese.
struct SourceFault {
    int line = 0;
    int column = 0;
    std::string reason;
};

// Reads and checks one source; on failure `error` reads "FILE:LINE: what",
// and `fault`, when given, says the same to the reader.
std::optional<ContentSource> readContentSource(const std::string& path, std::string& error,
                                               SourceFault* fault = nullptr);

// The source text for a database's records; reading it back gives the same
// records.
std::string writeContentSource(const std::string& alias, const std::string& updated, Layout layout,
                               const std::vector<std::vector<std::string>>& records);

}  // namespace soravel
