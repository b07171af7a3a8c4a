/*
 * Reads one TOML content source into a ContentSource, checking every key against the book's
 * layout, and writes records back as TOML in the same shape. The reader checks in a fixed order:
 * the parse, the top-level keys, the [database] table, the alias against the catalogue, then each
 * [[record]]. The first problem ends the read with an English message for the tool and a Chinese
 * one for the reader. The writer emits every layout key for each record, so a written file reads
 * back with the same fields.
 */
#include "data/content_source.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>

#include "data/catalogue.h"
#include "data/toml_file.h"

namespace soravel {

namespace {

// Fails the read: the tool's text in `error`, the reader's in `fault`.
struct Failure {
    // Holds references to the caller's path and error, so it must not outlive the read. Each call
    // fills both and returns nullopt, so a failing check can return it directly.
    const std::string& path;
    std::string& error;
    SourceFault* fault;

    std::nullopt_t operator()(toml::source_position where, const std::string& what, const std::string& reason) const {
        error = at(path, where) + what;
        // The fault is filled only when the caller passed one, with the line and column of the
        // TOML position.
        if (fault) *fault = {static_cast<int>(where.line), static_cast<int>(where.column), reason};
        return std::nullopt;
    }
};

std::string quotedKey(std::string_view key) {
    return "“" + std::string(key) + "”";
}

}  // namespace

std::optional<ContentSource> readContentSource(const std::string& path, std::string& error, SourceFault* fault) {
    const Failure fail{path, error, fault};
    // Starts at 1:1, so the fault still has a position if parsing leaves it unchanged.
    toml::source_position where{1, 1};
    const auto parsed = parseTomlFile(path, error, &where);
    if (!parsed) {
        if (fault) *fault = {static_cast<int>(where.line), static_cast<int>(where.column), "不是有效的 TOML 写法"};
        return std::nullopt;
    }
    const toml::table& root = *parsed;
    ContentSource source;
    source.file = path;
    // Only database and record may appear at the top level; anything else fails at its own
    // position.
    for (const auto& [key, node] : root) {
        if (key != "database" && key != "record") {
            return fail(node.source().begin, "unknown key \"" + std::string(key.str()) + "\"",
                        "未知的键" + quotedKey(key.str()));
        }
    }
    const toml::table* database = root["database"].as_table();
    if (!database) return fail({1, 1}, "missing [database] table", "缺少 [database] 表");
    for (const auto& [key, node] : *database) {
        // Both keys must be text when present; a key that is missing entirely passes here and is
        // handled below.
        if ((key != "alias" && key != "updated") || !node.is_string()) {
            return fail(node.source().begin, "unknown or non-text key \"" + std::string(key.str()) + "\" in [database]",
                        "[database] 中的键" + quotedKey(key.str()) + "未知或不是文本");
        }
    }
    // A missing alias reads as empty text, which no listed book has, so it fails as an unknown
    // alias.
    source.alias = database->get_as<std::string>("alias") ? database->get_as<std::string>("alias")->get() : "";
    const BookInfo* book = findBook(source.alias);
    if (!book) {
        std::string known;
        // The English message lists every known alias, comma-separated: data, swsj, slys, wdsj,
        // xksj.
        for (const BookInfo& b : books()) known += (known.empty() ? "" : ", ") + std::string(b.alias);
        return fail(database->source().begin, "unknown alias \"" + source.alias + "\" (" + known + ")",
                    "未知的数据库别名" + quotedKey(source.alias));
    }
    source.layout = book->layout;
    if (const auto* updated = database->get_as<std::string>("updated")) source.updated = updated->get();
    const auto keys = layoutKeys(source.layout);
    const toml::node* records = root.get("record");
    // A single [record] table or a plain value is refused; an absent record key just means no
    // records.
    if (records && !records->is_array_of_tables()) {
        return fail(records->source().begin, "\"record\" must be written as [[record]] tables",
                    "“record”须写作 [[record]] 表");
    }
    if (records) {
        for (const toml::node& node : *records->as_array()) {
            const toml::table& table = *node.as_table();
            // Each record starts with one empty field per layout key, so keys the table leaves out
            // stay empty. The fields follow the layout's order, not the file's.
            std::vector<std::string> record(keys.size());
            for (const auto& [key, value] : table) {
                auto it = std::find(keys.begin(), keys.end(), std::string(key.str()));
                if (it == keys.end()) {
                    return fail(value.source().begin,
                                "unknown key \"" + std::string(key.str()) + "\" for alias \"" + source.alias + "\"",
                                "未知的键" + quotedKey(key.str()));
                }
                if (!value.is_string()) {
                    return fail(value.source().begin, "\"" + std::string(key.str()) + "\" must be text",
                                quotedKey(key.str()) + "须是文本");
                }
                // The key's position in the layout is its field index, so the third layout key
                // lands in record[2].
                record[static_cast<size_t>(it - keys.begin())] = value.as_string()->get();
            }
            source.records.push_back(std::move(record));
            // lines runs parallel to records and holds each table's first line for later messages.
            source.lines.push_back(static_cast<int>(table.source().begin.line));
        }
    }
    return source;
}

namespace {

// Text containing a newline becomes a multi-line basic string between triple quotes; any other
// text becomes a one-line basic string. Backslashes and quotes are always escaped.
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

// Fields beyond the layout's keys are not written, and a short record gets empty text for the keys
// it lacks.
std::string writeContentSource(const std::string& alias, const std::string& updated, Layout layout,
                               const std::vector<std::vector<std::string>>& records) {
    // alias and updated are always written, even when empty.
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
