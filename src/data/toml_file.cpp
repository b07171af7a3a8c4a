#include "data/toml_file.h"

namespace soravel {

std::string at(const std::string& file, const toml::source_region& where) {
    return file + ":" + std::to_string(where.begin.line) + ": ";
}

std::optional<toml::table> parseTomlFile(const std::string& path, std::string& error) {
    try {
        return toml::parse_file(path);
    } catch (const toml::parse_error& e) {
        error = at(path, e.source()) + std::string(e.description());
        return std::nullopt;
    }
}

}  // namespace soravel
