/*
 * Parses TOML files with toml++, turning a thrown parse error into a "FILE:LINE: " message
 * instead.
 */
#include "data/toml_file.h"

namespace soravel {

std::string at(const std::string& file, const toml::source_position& where) {
    return file + ":" + std::to_string(where.line) + ": ";
}

std::string at(const std::string& file, const toml::source_region& where) {
    return at(file, where.begin);
}

std::optional<toml::table> parseTomlFile(const std::string& path, std::string& error, toml::source_position* where) {
    try {
        return toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        error = at(path, e.source()) + std::string(e.description());
        if (where) *where = e.source().begin;
        return std::nullopt;
    }
}

}  // namespace soravel
