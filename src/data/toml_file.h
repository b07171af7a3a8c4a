// Reading the content tool's TOML files, with errors that name file and line.
#pragma once

#include <toml++/toml.h>

#include <optional>
#include <string>

namespace soravel {

// "FILE:LINE: ", the start of every error about a place in a file.
std::string at(const std::string& file, const toml::source_position& where);
std::string at(const std::string& file, const toml::source_region& where);

// The file's table; on a syntax error, nothing, `error` set and, when asked
// for, where the error lies.
std::optional<toml::table> parseTomlFile(const std::string& path, std::string& error,
                                         toml::source_position* where = nullptr);

}  // namespace soravel
