/*
 * Reads database NAME whole from disk and turns each record into one text line; when the read
 * fails, the list is empty and `error` holds the store's last open error.
 */
#include "data/record_dump.h"

#include "store/record_store.h"
#include "text/quoting.h"

namespace soravel {

std::vector<std::string> dumpRecords(const std::string& name, std::string& error) {
    const auto contents = readDatabaseFile(name);
    if (!contents) {
        error = lastOpenError();
        return {};
    }
    std::vector<std::string> lines;
    int number = 0;
    for (const auto& record : contents->records) {
        // The pre-increment numbers the first record 1, not 0.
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
