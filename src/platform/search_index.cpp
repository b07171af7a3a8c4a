#include "platform/search_index.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "platform/files.h"
#include "platform/record_store.h"
#include "platform/sqlite_handle.h"
#include "platform/text_match.h"

namespace soravel {

namespace {

namespace fs = std::filesystem;

// Raised whenever the index's tables change form: an index of another
// version is built afresh.
constexpr int kIndexVersion = 1;
constexpr const char* kTokenizer = "soravel";

// --- the tokenizer ------------------------------------------------------------
//
// A text is folded as the searches fold it; its letters, digits and Han
// characters are words, everything else parts them. Each pair of neighbouring
// word characters is one token, and so is the last character of each run:
// a text holding a term holds each of the term's pairs, and each single
// character of it as the start of a token. A query names its tokens itself.

bool isWordCharacter(UChar32 c) {
    return c < 0x80 ? std::isalnum(c) != 0 : u_isalnum(c) != 0;
}

// Calls `take` with each pair of neighbouring word characters and with the
// last character of each run of them; `single` says which it is.
template <typename Take>
void forEachToken(std::string_view folded, Take&& take) {
    const auto* s = reinterpret_cast<const uint8_t*>(folded.data());
    const auto length = static_cast<int32_t>(folded.size());
    int32_t previous = -1;  // the start of the word character before, or -1
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        const bool word = c >= 0 && isWordCharacter(c);
        if (previous >= 0) {
            if (word) {
                take(folded.substr(static_cast<size_t>(previous), static_cast<size_t>(i - previous)), false);
            } else {
                take(folded.substr(static_cast<size_t>(previous), static_cast<size_t>(start - previous)), true);
            }
        }
        previous = word ? start : -1;
    }
    if (previous >= 0) take(folded.substr(static_cast<size_t>(previous)), true);
}

int tokenizerCreate(void*, const char**, int, Fts5Tokenizer** out) {
    static int instance;
    *out = reinterpret_cast<Fts5Tokenizer*>(&instance);
    return SQLITE_OK;
}

void tokenizerDelete(Fts5Tokenizer*) {}

int tokenize(Fts5Tokenizer*, void* context, int flags, const char* text, int length,
             int (*token)(void*, int, const char*, int, int, int)) {
    if (flags & FTS5_TOKENIZE_QUERY) return token(context, 0, text, length, 0, length);
    const std::string folded = foldForSearch(std::string_view(text, static_cast<size_t>(length)));
    int rc = SQLITE_OK;
    // Offsets are not kept: the index keeps no texts to highlight.
    forEachToken(folded, [&](std::string_view t, bool) {
        if (rc == SQLITE_OK) rc = token(context, 0, t.data(), static_cast<int>(t.size()), 0, 0);
    });
    return rc;
}

bool registerTokenizer(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &st, nullptr) != SQLITE_OK) return false;
    sqlite3_bind_pointer(st, 1, &api, "fts5_api_ptr", nullptr);
    sqlite3_step(st);
    sqlite3_finalize(st);
    static fts5_tokenizer tokenizer{tokenizerCreate, tokenizerDelete, tokenize};
    return api && api->xCreateTokenizer(api, kTokenizer, nullptr, &tokenizer, nullptr) == SQLITE_OK;
}

// The FTS5 query for one folded text: all its tokens, a lone character as the
// start of a token. Empty when the text has no word character.
std::string matchExpression(std::string_view folded) {
    std::string expression;
    size_t runLength = 0;
    std::string lone;
    forEachToken(folded, [&](std::string_view t, bool single) {
        ++runLength;
        if (single) {
            // A run of one character is its only token; a longer run's last
            // character is covered by the pair before it.
            if (runLength == 1) {
                lone = t;
                expression += (expression.empty() ? "" : " AND ") + ("\"" + lone + "\"*");
            }
            runLength = 0;
            return;
        }
        expression += (expression.empty() ? "" : " AND ") + ("\"" + std::string(t) + "\"");
    });
    return expression;
}

// --- files --------------------------------------------------------------------

std::string cacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return std::string(home) + "/.cache";
    return {};
}

std::string hexHash(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ULL;
    char out[17];
    std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(hash));
    return out;
}

std::string fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "-";
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec);
}

// What a book's files are now: a change of either file changes it.
std::string bookStamp(const std::string& dataDir, const std::string& alias) {
    const std::string base = dataDir + "/" + alias;
    return fileStamp(base + ".edb") + "|" + fileStamp(base + ".edt");
}

struct Connection {
    sqlite3* db = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { sqlite3_close_v2(db); }
};

bool open(Connection& c, const std::string& path, bool write) {
    const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.c_str(), &c.db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) return false;
    sqlite3_extended_result_codes(c.db, 1);
    return registerTokenizer(c.db);
}

// --- building, on the index's own thread ------------------------------------

struct BookToIndex {
    int number;
    std::string alias;
    std::string stamp;                         // taken before its records were read
    std::optional<DatabaseContents> contents;  // read already, for a book the user writes
};

struct Job {
    std::string dataDir;
    std::string path;
    std::vector<BookToIndex> books;      // every book, in order
    std::vector<bool> reindex;           // books the GUI thread knows to have changed
    std::atomic<bool> cancelled{false};  // the program ends
    // Filled in by the thread.
    bool ok = false;
    std::vector<std::string> stamps;  // what the index holds now, per book
    std::atomic<bool> done{false};
};

const char* const kSchema[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE book(number INTEGER PRIMARY KEY, alias TEXT NOT NULL, stamp TEXT NOT NULL)",
    "CREATE TABLE entry(id INTEGER PRIMARY KEY, f1 TEXT NOT NULL, f2 TEXT NOT NULL)",
    "CREATE TABLE body(id INTEGER PRIMARY KEY, f3 TEXT NOT NULL, f4 TEXT NOT NULL, f5 TEXT NOT NULL, f6 TEXT NOT NULL)",
    "CREATE VIRTUAL TABLE words USING fts5(f1, f2, f3, f4, f5, f6, content='', detail=none, columnsize=0, "
    "tokenize='soravel')",
};

bool exec(sqlite3* db, const std::string& sql) {
    return sql::exec(db, sql.c_str());
}

std::vector<std::string> sixFields(const std::vector<std::string>& record) {
    std::vector<std::string> fields(6);
    for (size_t i = 0; i < record.size() && i < 6; ++i) fields[i] = record[i];
    return fields;
}

EntryKey firstKey(int book) {
    return entryKey(book, 0);
}
EntryKey lastKey(int book) {
    return entryKey(book, 0) | 0xFFFFFFFF;
}

// Removes a book's entries; the words of a contentless table go by their texts.
bool removeBook(sqlite3* db, int number) {
    sql::Statement old(db,
                       "SELECT e.id, e.f1, e.f2, b.f3, b.f4, b.f5, b.f6 FROM entry e JOIN body b ON b.id = e.id "
                       "WHERE e.id BETWEEN ?1 AND ?2");
    old.bind(1, firstKey(number)).bind(2, lastKey(number));
    sql::Statement forget(
        db, "INSERT INTO words(words, rowid, f1, f2, f3, f4, f5, f6) VALUES('delete', ?, ?, ?, ?, ?, ?, ?)");
    int rc;
    while ((rc = old.step()) == SQLITE_ROW) {
        forget.bind(1, old.integer(0));
        for (int f = 1; f <= 6; ++f) forget.bind(f + 1, old.text(f));
        if (!forget.run()) return false;
    }
    if (rc != SQLITE_DONE) return false;
    sql::Statement entries(db, "DELETE FROM entry WHERE id BETWEEN ?1 AND ?2");
    sql::Statement bodies(db, "DELETE FROM body WHERE id BETWEEN ?1 AND ?2");
    entries.bind(1, firstKey(number)).bind(2, lastKey(number));
    bodies.bind(1, firstKey(number)).bind(2, lastKey(number));
    return entries.run() && bodies.run();
}

// Adds a book's entries and records the stamp its files had; a book that
// does not open has none. A book changed while it was read keeps no stamp,
// so it is read again at the next search.
bool addBook(sqlite3* db, const Job& job, BookToIndex& book, std::string& stamp) {
    std::optional<DatabaseContents> contents = std::move(book.contents);
    if (!contents) {
        contents = readDatabaseFile(job.dataDir + "/" + book.alias);
        if (bookStamp(job.dataDir, book.alias) != book.stamp) book.stamp.clear();
    }
    stamp = book.stamp;
    if (!contents) return true;
    sql::Statement entry(db, "INSERT INTO entry(id, f1, f2) VALUES(?, ?, ?)");
    sql::Statement body(db, "INSERT INTO body(id, f3, f4, f5, f6) VALUES(?, ?, ?, ?, ?)");
    sql::Statement words(db, "INSERT INTO words(rowid, f1, f2, f3, f4, f5, f6) VALUES(?, ?, ?, ?, ?, ?, ?)");
    for (size_t r = 0; r < contents->records.size(); ++r) {
        const std::vector<std::string> f = sixFields(contents->records[r]);
        if (job.cancelled) return false;
        if (f[1].empty()) continue;  // a category row is no entry
        const EntryKey key = entryKey(book.number, static_cast<int>(r + 1));
        entry.bind(1, key).bind(2, f[0]).bind(3, f[1]);
        body.bind(1, key).bind(2, f[2]).bind(3, f[3]).bind(4, f[4]).bind(5, f[5]);
        words.bind(1, key);
        for (int i = 0; i < 6; ++i) words.bind(i + 2, f[static_cast<size_t>(i)]);
        if (!entry.run() || !body.run() || !words.run()) return false;
    }
    return true;
}

bool setStamp(sqlite3* db, int number, const std::string& alias, const std::string& stamp) {
    sql::Statement st(db, "INSERT OR REPLACE INTO book(number, alias, stamp) VALUES(?, ?, ?)");
    return st.bind(1, static_cast<sqlite3_int64>(number)).bind(2, alias).bind(3, stamp).run();
}

// The stamps an existing index holds, when it is whole and of this version,
// directory and list of books.
std::optional<std::vector<std::string>> storedStamps(sqlite3* db, const Job& job) {
    sql::Statement version(db, "PRAGMA user_version");
    if (version.step() != SQLITE_ROW || version.integer(0) != kIndexVersion) return std::nullopt;
    sql::Statement check(db, "PRAGMA quick_check");
    if (check.step() != SQLITE_ROW || check.text(0) != "ok") return std::nullopt;
    sql::Statement dir(db, "SELECT value FROM meta WHERE key = 'directory'");
    if (dir.step() != SQLITE_ROW || dir.text(0) != job.dataDir) return std::nullopt;
    std::vector<std::string> stamps;
    sql::Statement books(db, "SELECT number, alias, stamp FROM book ORDER BY number");
    while (books.step() == SQLITE_ROW) {
        const size_t n = stamps.size();
        if (n >= job.books.size() || books.integer(0) != static_cast<sqlite3_int64>(n) ||
            books.text(1) != job.books[n].alias) {
            return std::nullopt;
        }
        stamps.push_back(books.text(2));
    }
    if (stamps.size() != job.books.size()) return std::nullopt;
    return stamps;
}

// Brings an index that is whole up to date, book by book.
bool update(Job& job) {
    Connection c;
    if (!open(c, job.path, true)) return false;
    const auto stored = storedStamps(c.db, job);
    if (!stored) return false;
    job.stamps = *stored;
    exec(c.db, "PRAGMA synchronous = NORMAL");
    for (size_t i = 0; i < job.books.size(); ++i) {
        BookToIndex& book = job.books[i];
        if (!job.reindex[i] && job.stamps[i] == book.stamp && !book.stamp.empty()) continue;
        std::string stamp;
        const bool done = exec(c.db, "BEGIN IMMEDIATE") && removeBook(c.db, book.number) &&
                          addBook(c.db, job, book, stamp) && setStamp(c.db, book.number, book.alias, stamp) &&
                          exec(c.db, "COMMIT");
        if (!done) {
            exec(c.db, "ROLLBACK");
            return false;
        }
        job.stamps[i] = stamp;
    }
    return true;
}

// Builds the whole index in a file beside it, then puts it in its place.
bool buildAfresh(Job& job) {
    const std::string building = job.path + ".building";
    removeFile(building);
    bool ok = false;
    {
        Connection c;
        ok = open(c, building, true) && exec(c.db, "PRAGMA journal_mode = OFF") &&
             exec(c.db, "PRAGMA synchronous = OFF") && exec(c.db, "BEGIN");
        for (const char* statement : kSchema) ok = ok && exec(c.db, statement);
        sql::Statement dir(c.db, "INSERT INTO meta(key, value) VALUES('directory', ?)");
        ok = ok && dir.bind(1, job.dataDir).run();
        job.stamps.assign(job.books.size(), "");
        for (size_t i = 0; ok && i < job.books.size(); ++i) {
            BookToIndex& book = job.books[i];
            ok = addBook(c.db, job, book, job.stamps[i]) && setStamp(c.db, book.number, book.alias, job.stamps[i]);
        }
        ok = ok && exec(c.db, "PRAGMA user_version = " + std::to_string(kIndexVersion)) && exec(c.db, "COMMIT");
    }
    if (ok) ok = renameFile(building, job.path);
    if (!ok) removeFile(building);
    return ok;
}

void runJob(Job& job) {
    if (!fileExists(job.path) || !update(job)) {
        removeFile(job.path);  // damaged or of another kind: it is derived data
        job.ok = buildAfresh(job);
    } else {
        job.ok = true;
    }
}

// --- the state, on the GUI thread ---------------------------------------------

struct Index {
    std::vector<IndexedBook> books;
    std::string dataDir;
    std::string path;
    std::unique_ptr<Connection> reader;  // open while the index answers
    std::vector<std::string> stamps;     // what the open index holds
    std::vector<bool> changed;           // written since the index last read the book
    std::vector<std::string> failedAt;   // the stamps a build failed on: not tried again for them
    std::thread worker;
    std::shared_ptr<Job> job;
    std::function<void()> listener;
    int generation = 0;

    // A build still running when the program ends stops where it is.
    ~Index() {
        if (job) job->cancelled = true;
        if (worker.joinable()) worker.join();
    }
};

Index& index() {
    static Index state;
    return state;
}

std::vector<std::string> currentStamps(const Index& s) {
    std::vector<std::string> stamps;
    for (const IndexedBook& book : s.books) stamps.push_back(bookStamp(s.dataDir, book.alias));
    return stamps;
}

// Takes up the result of a finished job.
void finishJob() {
    Index& s = index();
    if (!s.job) return;
    if (s.worker.joinable()) s.worker.join();
    const std::shared_ptr<Job> job = std::move(s.job);
    ++s.generation;
    if (job->ok) {
        auto reader = std::make_unique<Connection>();
        if (open(*reader, job->path, false)) {
            s.reader = std::move(reader);
            s.stamps = job->stamps;
        }
    } else {
        for (const BookToIndex& book : job->books) s.failedAt.push_back(book.stamp);
    }
    if (s.listener) s.listener();
}

void startJob(const std::vector<std::string>& stamps) {
    Index& s = index();
    auto job = std::make_shared<Job>();
    job->dataDir = s.dataDir;
    job->path = s.path;
    job->reindex = s.changed;
    for (size_t i = 0; i < s.books.size(); ++i) {
        BookToIndex book{static_cast<int>(i), s.books[i].alias, stamps[i], std::nullopt};
        if (s.books[i].writtenByUser) {
            book.contents = readDatabaseFile(s.dataDir + "/" + book.alias);
            if (!book.contents) book.contents = DatabaseContents{};  // a book that does not open has no entries
        }
        job->books.push_back(std::move(book));
    }
    s.changed.assign(s.books.size(), false);
    s.failedAt.clear();
    s.reader.reset();  // the job writes the file
    s.job = job;
    // Fails when the cache folder cannot be made: the job then finds no file
    // to write and ends failed.
    std::error_code error;
    fs::create_directories(fs::path(s.path).parent_path(), error);
    s.worker = std::thread([job] {
        runJob(*job);
        job->done = true;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                app,
                [job] {
                    if (index().job == job) finishJob();
                },
                Qt::QueuedConnection);
        }
    });
}

// Follows the current directory: another data directory has its own index.
void followDataDirectory() {
    Index& s = index();
    const std::string dir = currentDirectory();
    if (dir == s.dataDir) return;
    waitForSearchIndex();
    s.reader.reset();
    s.dataDir = dir;
    const std::string cache = cacheFolder();
    s.path = cache.empty() ? "" : cache + "/soravel/search-" + hexHash(dir) + ".sqlite";
    s.stamps.clear();
    s.failedAt.clear();
    s.changed.assign(s.books.size(), false);
    ++s.generation;
}

// Drops an index that failed a read: it is built again.
void dropReader() {
    Index& s = index();
    s.reader.reset();
    s.stamps.clear();
    ++s.generation;
    removeFile(s.path);
}

}  // namespace

void setIndexedBooks(std::vector<IndexedBook> books) {
    waitForSearchIndex();
    Index& s = index();
    s.books = std::move(books);
    s.dataDir.clear();
    s.reader.reset();
}

bool searchIndexReady() {
    followDataDirectory();
    Index& s = index();
    if (s.job) {
        if (!s.job->done) return false;
        finishJob();
    }
    if (s.path.empty()) return false;
    const std::vector<std::string> stamps = currentStamps(s);
    const bool changed = std::find(s.changed.begin(), s.changed.end(), true) != s.changed.end();
    if (s.reader && stamps == s.stamps && !changed) return true;
    if (stamps == s.failedAt && !changed) return false;
    startJob(stamps);
    return false;
}

bool searchIndexBuilding() {
    return index().job != nullptr;
}

void indexedBookChanged(const std::string& alias) {
    Index& s = index();
    for (size_t i = 0; i < s.books.size() && i < s.changed.size(); ++i) {
        if (s.books[i].alias == alias) s.changed[i] = true;
    }
    // Once the action that wrote has ended, the index takes the book up.
    if (!s.dataDir.empty() && QCoreApplication::instance()) QTimer::singleShot(0, [] { searchIndexReady(); });
}

void setSearchIndexListener(std::function<void()> listener) {
    index().listener = std::move(listener);
}

void waitForSearchIndex() {
    if (index().job) finishJob();
}

std::string searchIndexPath() {
    followDataDirectory();
    return index().path;
}

int searchIndexGeneration() {
    return index().generation;
}

std::optional<std::vector<EntryKey>> indexCandidates(const std::vector<std::string>& foldedTexts) {
    Index& s = index();
    if (!s.reader) return std::nullopt;
    std::string expression;
    bool everything = foldedTexts.empty();
    for (const std::string& text : foldedTexts) {
        const std::string one = matchExpression(text);
        if (one.empty()) everything = true;
        expression += (expression.empty() ? "(" : " OR (") + one + ")";
    }
    sql::Statement st(s.reader->db, everything ? "SELECT id FROM entry ORDER BY id"
                                               : "SELECT rowid FROM words WHERE words MATCH ? ORDER BY rowid");
    if (!everything) st.bind(1, expression);
    std::vector<EntryKey> keys;
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) keys.push_back(st.integer(0));
    if (rc != SQLITE_DONE) {
        dropReader();
        return std::nullopt;
    }
    return keys;
}

bool readIndexedNames(const std::function<void(EntryKey, const std::string&, const std::string&)>& take) {
    Index& s = index();
    if (!s.reader) return false;
    sql::Statement st(s.reader->db, "SELECT id, f1, f2 FROM entry ORDER BY id");
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) take(st.integer(0), st.text(1), st.text(2));
    if (rc == SQLITE_DONE) return true;
    dropReader();
    return false;
}

bool readIndexedEntries(const std::vector<EntryKey>& keys,
                        const std::function<void(EntryKey, const std::vector<std::string>&)>& take) {
    Index& s = index();
    if (!s.reader) return false;
    sql::Statement st(
        s.reader->db,
        "SELECT e.f1, e.f2, b.f3, b.f4, b.f5, b.f6 FROM entry e JOIN body b ON b.id = e.id WHERE e.id = ?");
    std::vector<std::string> fields(6);
    for (EntryKey key : keys) {
        st.bind(1, key);
        const int rc = st.step();
        if (rc != SQLITE_ROW) {
            dropReader();
            return false;
        }
        for (int f = 0; f < 6; ++f) fields[static_cast<size_t>(f)] = st.text(f);
        st.reset();
        take(key, fields);
    }
    return true;
}

}  // namespace soravel
