#include "data/content_source.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>

#include "data/catalogue.h"
#include "data/toml_file.h"

namespace soravel {

std::optional<ContentSource> readContentSource(const std::string& path, std::string& error) {
    const auto parsed = parseTomlFile(path, error);
    if (!parsed) return std::nullopt;
    const toml::table& root = *parsed;
    ContentSource source;
    source.file = path;
    for (const auto& [key, node] : root) {
        if (key != "database" && key != "record") {
            error = at(path, node.source()) + "unknown key \"" + std::string(key.str()) + "\"";
            return std::nullopt;
        }
    }
    const toml::table* database = root["database"].as_table();
    if (!database) {
        error = path + ":1: missing [database] table";
        return std::nullopt;
    }
    for (const auto& [key, node] : *database) {
        if ((key != "alias" && key != "updated") || !node.is_string()) {
            error =
                at(path, node.source()) + "unknown or non-text key \"" + std::string(key.str()) + "\" in [database]";
            return std::nullopt;
        }
    }
    source.alias = database->get_as<std::string>("alias") ? database->get_as<std::string>("alias")->get() : "";
    const BookInfo* book = findBook(source.alias);
    if (!book) {
        std::string known;
        for (const BookInfo& b : books()) known += (known.empty() ? "" : ", ") + std::string(b.alias);
        error = at(path, database->source()) + "unknown alias \"" + source.alias + "\" (" + known + ")";
        return std::nullopt;
    }
    source.layout = book->layout;
    if (const auto* updated = database->get_as<std::string>("updated")) source.updated = updated->get();
    const auto keys = layoutKeys(source.layout);
    const toml::node* records = root.get("record");
    if (records && !records->is_array_of_tables()) {
        error = at(path, records->source()) + "\"record\" must be written as [[record]] tables";
        return std::nullopt;
    }
    if (records) {
        for (const toml::node& node : *records->as_array()) {
            const toml::table& table = *node.as_table();
            std::vector<std::string> record(keys.size());
            for (const auto& [key, value] : table) {
                auto it = std::find(keys.begin(), keys.end(), std::string(key.str()));
                if (it == keys.end()) {
                    error = at(path, value.source()) + "unknown key \"" + std::string(key.str()) + "\" for alias \"" +
                            source.alias + "\"";
                    return std::nullopt;
                }
                if (!value.is_string()) {
                    error = at(path, value.source()) + "\"" + std::string(key.str()) + "\" must be text";
                    return std::nullopt;
                }
                record[static_cast<size_t>(it - keys.begin())] = value.as_string()->get();
            }
            source.records.push_back(std::move(record));
            source.lines.push_back(static_cast<int>(table.source().begin.line));
        }
    }
    return source;
}

namespace {

std::string tomlString(const std::string& text) {
    const bool multiline = text.find('\n') != std::string::npos;
    std::string out = multiline ? "\"\"\"" : "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '"') {
            out += "\\\"";
        } else if (c == '\n') {
            out += (multiline && i > 0) ? "\n" : "\\n";  // a newline right after """ would be dropped
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7f) {
            static const char* hex = "0123456789ABCDEF";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + (multiline ? "\"\"\"" : "\"");
}

}  // namespace

std::string writeContentSource(const std::string& alias, const std::string& updated, Layout layout,
                               const std::vector<std::vector<std::string>>& records) {
    std::string out = "[database]\nalias = " + tomlString(alias) + "\nupdated = " + tomlString(updated) + "\n";
    const auto keys = layoutKeys(layout);
    for (const auto& record : records) {
        out += "\n[[record]]\n";
        for (size_t i = 0; i < keys.size(); ++i) {
            out += keys[i] + " = " + tomlString(i < record.size() ? record[i] : std::string()) + "\n";
        }
    }
    return out;
}

}  // namespace soravel
