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

// Reads and checks one source; on failure `error` reads "FILE:LINE: what".
std::optional<ContentSource> readContentSource(const std::string& path, std::string& error);

// The source text for a database's records; reading it back gives the same
// records.
std::string writeContentSource(const std::string& alias, const std::string& updated, Layout layout,
                               const std::vector<std::vector<std::string>>& records);

}  // namespace soravel
