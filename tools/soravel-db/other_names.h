// The table of other names of foods (content/search/other_names.toml): groups
// of names for one food, and pairs people confuse that are different foods.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace soravel {

// The table's file name; lint reads a file of this name as the table.
inline constexpr const char* kOtherNamesFile = "other_names.toml";

struct OtherNames {
    struct Group {
        std::vector<std::string> names;
        int line = 0;
    };
    struct Distinct {
        std::vector<std::string> names;
        std::string note;
        int line = 0;
    };
    std::vector<Group> groups;       // [[group]] names = [...]: one food
    std::vector<Distinct> distinct;  // [[distinct]] names = [...], note: never joined
};

// Reads the table; on failure `error` reads "FILE:LINE: what". A key other
// than those above, or a value of another type, is a failure.
std::optional<OtherNames> readOtherNames(const std::string& path, std::string& error);

// What is wrong with a table that reads: a group of fewer than two names, a
// name in two groups, a distinct entry without two names or a note, a distinct
// pair joined in a group. One line each, "FILE:LINE: what".
std::vector<std::string> lintOtherNames(const OtherNames& table, const std::string& path);

}  // namespace soravel
