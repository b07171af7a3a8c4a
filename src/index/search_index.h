// The full-text index of every book, over SQLite's FTS5: derived data, kept
// in one file per data directory in the user's cache folder, built and
// brought up to date on a worker thread of its own. Every function here is
// called on the GUI thread; the worker touches only the job it was handed, and
// its results reach the program only on the GUI thread. While the index is not
// ready the caller searches by a scan. Nothing it fails to write is ever a
// failure of the user's action.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace soravel {

struct IndexedBook {
    std::string alias;
    // A book the user writes is read on the GUI thread, where its writes
    // happen, so that the index never holds a lock the writes wait for.
    bool writtenByUser = false;
    int fieldCount = 2;
    // The field (from 1) that names an entry: a record with it empty is none.
    int entryField = 2;
};

// The index's worker thread, for as long as this lives: the program makes one
// after the toolkit has started and destroys it before the toolkit ends, which
// stops a running job and joins the thread. `deliver` hands a function to the
// GUI thread; the worker calls it, and only while this lives. Without a
// worker the index is never ready.
class SearchIndexWorker {
public:
    explicit SearchIndexWorker(std::function<void(std::function<void()>)> deliver);
    ~SearchIndexWorker();
    SearchIndexWorker(const SearchIndexWorker&) = delete;
    SearchIndexWorker& operator=(const SearchIndexWorker&) = delete;
};

// An entry: a record with a name, by its book's number in the list given to
// setIndexedBooks and its record number.
using EntryKey = std::int64_t;
inline EntryKey entryKey(int book, int record) {
    return (static_cast<EntryKey>(book) << 32) | record;
}
inline int keyBook(EntryKey key) {
    return static_cast<int>(key >> 32);
}
inline int keyRecord(EntryKey key) {
    return static_cast<int>(key & 0xFFFFFFFF);
}

// The books to index, in order. The data directory is the current directory
// at each use.
void setIndexedBooks(std::vector<IndexedBook> books);

// True when the index answers for every book now. When it is missing,
// damaged or older than a book's files, hands a build or update to the worker
// (one at a time; a change during a job is taken up when it ends) and gives
// false; never waits.
bool searchIndexReady();
// True while a background build or update runs.
bool searchIndexBuilding();
// A write to the book was committed: the index takes it up soon after.
void indexedBookChanged(const std::string& alias);
// Runs on the GUI thread each time a background build or update has ended.
void setSearchIndexListener(std::function<void()> listener);
// Waits for a background build or update and takes up its result at once.
void waitForSearchIndex();
// The index file of the current data directory: CACHE/soravel/search-HASH.sqlite,
// CACHE being XDG_CACHE_HOME or ~/.cache; empty when there is no cache folder.
std::string searchIndexPath();

// The entries whose fields may contain one of the folded texts: at least
// every entry that does, in key order; every entry when a text has no letter,
// digit or character. Nothing when the index cannot answer.
std::optional<std::vector<EntryKey>> indexCandidates(const std::vector<std::string>& foldedTexts);
// Every entry's first two fields; false when the index cannot answer.
bool readIndexedNames(const std::function<void(EntryKey, const std::string&, const std::string&)>& take);
// The entries' fields (as many as the book with the most, padded with empty
// texts), in the order given; false when the index cannot answer.
bool readIndexedEntries(const std::vector<EntryKey>& keys,
                        const std::function<void(EntryKey, const std::vector<std::string>&)>& take);
// Changes each time the index's contents may have.
int searchIndexGeneration();

}  // namespace soravel
