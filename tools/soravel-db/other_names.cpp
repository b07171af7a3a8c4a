/*
 * Reads the other-names table from a TOML file into groups of names for one food and distinct
 * entries, then lints what was read. readOtherNames parses the file, walks the top-level group and
 * distinct arrays of tables, and hands each table to readEntry, which allows a note only for
 * distinct entries. The first bad key, type or missing names stops the read with a FILE:LINE
 * message in `error`. lintOtherNames works only on a table that read: it first maps every group
 * name to the first group listing it, then uses that map to find distinct pairs that share a
 * group.
 */
#include "other_names.h"

#include <map>

#include "data/toml_file.h"

namespace soravel {

namespace {

// Reads one [[group]] or [[distinct]] table; empty with `error` set when a key
// or a value is not one of the table's.
std::optional<OtherNames::Distinct> readEntry(const std::string& path, const toml::table& table, bool withNote,
                                              std::string& error) {
    OtherNames::Distinct entry;
    // The table's own source line is kept so that lint messages can point back at it after the
    // TOML tree is gone.
    entry.line = static_cast<int>(table.source().begin.line);
    bool named = false;
    // Each key must be names, or note when withNote is set; a note in a group, a names value that
    // is not an array, or any other key falls to the error branch.
    for (const auto& [key, value] : table) {
        if (key == "names" && value.is_array()) {
            for (const toml::node& name : *value.as_array()) {
                if (!name.is_string()) {
                    error = at(path, name.source()) + "\"names\" must list text";
                    return std::nullopt;
                }
                // Names keep their file order and duplicates are kept; lintOtherNames reports
                // repeats rather than this reader.
                entry.names.push_back(name.as_string()->get());
            }
            named = true;
        } else if (key == "note" && withNote && value.is_string()) {
            entry.note = value.as_string()->get();
        } else {
            error = at(path, value.source()) + "unknown key or wrong type \"" + std::string(key.str()) + "\"";
            return std::nullopt;
        }
    }
    // A table holding only a note fails here, since no names key was seen.
    if (!named) {
        error = at(path, table.source()) + "missing \"names\"";
        return std::nullopt;
    }
    return entry;
}

}  // namespace

std::optional<OtherNames> readOtherNames(const std::string& path, std::string& error) {
    const auto parsed = parseTomlFile(path, error);
    if (!parsed) return std::nullopt;
    const toml::table& root = *parsed;
    OtherNames table;
    for (const auto& [key, node] : root) {
        const bool group = key == "group";
        if (!group && key != "distinct") {
            error = at(path, node.source()) + "unknown key \"" + std::string(key.str()) + "\"";
            return std::nullopt;
        }
        if (!node.is_array_of_tables()) {
            error = at(path, node.source()) + "\"" + std::string(key.str()) + "\" must be written as [[" +
                    std::string(key.str()) + "]] tables";
            return std::nullopt;
        }
        // is_array_of_tables was checked just above, so every element here is a table and as_table
        // does not yield null.
        for (const toml::node& entry : *node.as_array()) {
            auto read = readEntry(path, *entry.as_table(), !group, error);
            if (!read) return std::nullopt;
            if (group) {
                // readEntry was called with withNote false for groups, so there is no note to
                // carry over; only the names and the line are kept.
                table.groups.push_back({std::move(read->names), read->line});
            } else {
                table.distinct.push_back(std::move(*read));
            }
        }
    }
    return table;
}

std::vector<std::string> lintOtherNames(const OtherNames& table, const std::string& path) {
    std::vector<std::string> problems;
    const auto where = [&](int line) { return path + ":" + std::to_string(line) + ": "; };
    // Maps each name to the index of the first group that lists it; emplace never replaces an
    // existing entry, so later repeats still point at that first group.
    std::map<std::string, size_t> groupOf;
    for (size_t g = 0; g < table.groups.size(); ++g) {
        const auto& group = table.groups[g];
        if (group.names.size() < 2) problems.push_back(where(group.line) + "a group of fewer than two names");
        for (const auto& name : group.names) {
            if (name.empty()) problems.push_back(where(group.line) + "an empty name");
            const auto [first, fresh] = groupOf.emplace(name, g);
            // If name A is in group 0 and again in group 2, the message goes on group 2's line and
            // cites group 0's line; A listed twice within group 0 gives the twice-in-the-group
            // message.
            if (fresh) continue;
            problems.push_back(where(group.line) + name +
                               (first->second == g ? " twice in the group"
                                                   : " is also in the group at line " +
                                                         std::to_string(table.groups[first->second].line)));
        }
    }
    for (const auto& entry : table.distinct) {
        if (entry.names.size() < 2) problems.push_back(where(entry.line) + "a distinct entry of fewer than two names");
        if (entry.note.empty()) problems.push_back(where(entry.line) + "a distinct entry without a note");
        // Each unordered pair is checked once, so an entry of three names checks three pairs; a
        // pair is reported only when both names map to the same group.
        for (size_t a = 0; a < entry.names.size(); ++a) {
            for (size_t b = a + 1; b < entry.names.size(); ++b) {
                const auto ga = groupOf.find(entry.names[a]), gb = groupOf.find(entry.names[b]);
                if (ga == groupOf.end() || gb == groupOf.end() || ga->second != gb->second) continue;
                problems.push_back(where(entry.line) + entry.names[a] + " and " + entry.names[b] +
                                   " are distinct but joined in the group at line " +
                                   std::to_string(table.groups[ga->second].line));
            }
        }
    }
    return problems;
}

}  // namespace soravel
