// Building the index file: on the index's worker thread, apart from the
// program's state. Nothing here touches what the GUI thread keeps.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "index/search_index.h"
#include "store/record_store.h"

namespace soravel::index_file {

struct BookToIndex {
    int number;
    std::string alias;
    int entryField;
    std::string stamp;                         // taken before its records were read
    std::optional<DatabaseContents> contents;  // read already, for a book the user writes
};

// One build or update of the index file. The GUI thread fills it in and hands
// it to the worker; the worker fills in the results and then sets `done`.
struct Job {
    std::string dataDir;
    std::string path;
    int columns = 2;
    std::vector<BookToIndex> books;      // every book, in order
    std::vector<bool> reindex;           // books the GUI thread knows to have changed
    std::atomic<bool> cancelled{false};  // the program ends
    // Filled in by the worker.
    bool ok = false;
    std::vector<std::string> stamps;  // what the index holds now, per book
    bool done = false;                // guarded by the worker's lock
};

struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(db); }
};

// Each of these may run on any thread.
// Opens the index file with its tokenizer.
bool open(Connection& c, const std::string& path, bool write);
// The FTS5 query for one folded text: all its tokens, a lone character as the
// start of a token. Empty when the text has no word character.
std::string matchExpression(std::string_view folded);
// The user's cache folder; empty when there is none.
std::string cacheFolder();
std::string hexHash(const std::string& text);
// What a book's files are now: a change of either file changes it.
std::string bookStamp(const std::string& dataDir, const std::string& alias);

// Brings the file up to date or builds it afresh; on the worker thread.
void runJob(Job& job);

}  // namespace soravel::index_file
