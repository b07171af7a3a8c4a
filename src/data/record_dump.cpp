#include "data/record_dump.h"

#include "platform/record_store.h"

namespace soravel {

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::vector<std::string> dumpRecords(const std::string& name, std::string& error) {
    const auto contents = readDatabaseFile(name);
    if (!contents) {
        error = lastOpenError();
        return {};
    }
    std::vector<std::string> lines;
    int number = 0;
    for (const auto& record : contents->records) {
        std::string line = std::to_string(++number);
        for (const auto& field : record) {
            line += ' ';
            line += quoted(field);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace soravel
