#include "index/index_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "store/files.h"
#include "store/sqlite_handle.h"
#include "text/text_match.h"

namespace soravel::index_file {

namespace {

// Raised whenever the index's tables change form or texts fold otherwise:
// an index of another version is built afresh.
constexpr int kIndexVersion = 3;
constexpr const char* kTokenizer = "soravel";

// --- the tokenizer ------------------------------------------------------------
//
// A text is folded as the searches fold it; its letters, digits and Han
// characters are words, everything else parts them. Each pair of neighbouring
// word characters is one token, and so is the last character of each run.
// A query names its tokens itself.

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
    forEachSearchToken(folded, [&](std::string_view t, bool) {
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

std::string fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return "-";
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec);
}

}  // namespace

std::string matchExpression(std::string_view folded) {
    std::string expression;
    const auto add = [&](std::string_view token, const char* suffix) {
        if (!expression.empty()) expression += " AND ";
        expression.append("\"").append(token).append("\"").append(suffix);
    };
    size_t runLength = 0;
    forEachSearchToken(folded, [&](std::string_view t, bool single) {
        ++runLength;
        if (!single) {
            add(t, "");
            return;
        }
        // A run of one character is its only token, searched as the start of
        // one; a longer run's last character is covered by the pair before it.
        if (runLength == 1) add(t, "*");
        runLength = 0;
    });
    return expression;
}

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

// What a book's files are now: a change of either file changes it.
std::string bookStamp(const std::string& dataDir, const std::string& alias) {
    const std::string base = dataDir + "/" + alias;
    return fileStamp(base + ".edb") + "|" + fileStamp(base + ".edt");
}

bool open(Connection& c, const std::string& path, bool write) {
    const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    if (sqlite3_open_v2(path.c_str(), &c.db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) return false;
    sqlite3_extended_result_codes(c.db, 1);
    return registerTokenizer(c.db);
}

namespace {

namespace fs = std::filesystem;

// --- building, on the worker thread -------------------------------------------

// "f1, f2, …" for fields `from` to `to`, each followed by `suffix`.
std::string columnList(int from, int to, const std::string& suffix = "") {
    std::string list;
    for (int f = from; f <= to; ++f) list += (list.empty() ? "f" : ", f") + std::to_string(f) + suffix;
    return list;
}

std::string placeholders(int count) {
    std::string list;
    for (int i = 0; i < count; ++i) list += i ? ", ?" : "?";
    return list;
}

// ", f3, f4 …": the body's columns after a leading column.
std::string bodyColumns(int columns, const std::string& suffix = "") {
    return columns > 2 ? ", " + columnList(3, columns, suffix) : "";
}

// An entry's first two fields (its category and name) are its names, the
// rest its body; every field is searched.
std::vector<std::string> schema(int columns) {
    return {
        "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE book(number INTEGER PRIMARY KEY, alias TEXT NOT NULL, stamp TEXT NOT NULL)",
        "CREATE TABLE entry(id INTEGER PRIMARY KEY, f1 TEXT NOT NULL, f2 TEXT NOT NULL)",
        "CREATE TABLE body(id INTEGER PRIMARY KEY" + bodyColumns(columns, " TEXT NOT NULL") + ")",
        "CREATE VIRTUAL TABLE words USING fts5(" + columnList(1, columns) +
            ", content='', detail=none, columnsize=0, tokenize='soravel')",
    };
}

bool exec(sqlite3* db, const std::string& sql) {
    return sql::exec(db, sql.c_str());
}

std::vector<std::string> paddedFields(const std::vector<std::string>& record, int columns) {
    std::vector<std::string> fields(static_cast<size_t>(columns));
    for (size_t i = 0; i < record.size() && i < fields.size(); ++i) fields[i] = record[i];
    return fields;
}

EntryKey firstKey(int book) {
    return entryKey(book, 0);
}
EntryKey lastKey(int book) {
    return entryKey(book, 0) | 0xFFFFFFFF;
}

// The index shares its disk with the books: it stops before it would leave
// less free than max(200 MB, twice the books' size), so that a save never
// finds the disk full because of it.
bool roomToGrow(const Job& job) {
    std::uint64_t books = 0;
    for (const BookToIndex& book : job.books) {
        books += fileSize(job.dataDir + "/" + book.alias + ".edb") + fileSize(job.dataDir + "/" + book.alias + ".edt");
    }
    constexpr std::uint64_t kLeastFree = 200ull * 1024 * 1024;
    return freeSpace(fs::path(job.path).parent_path().string()) >= std::max(kLeastFree, 2 * books);
}

// Removes a book's entries; the words of a contentless table go by their texts.
bool removeBook(sqlite3* db, int number, int columns) {
    sql::Statement old(db, "SELECT e.id, e.f1, e.f2" + bodyColumns(columns) +
                               " FROM entry e JOIN body b ON b.id = e.id WHERE e.id BETWEEN ?1 AND ?2");
    old.bind(1, firstKey(number)).bind(2, lastKey(number));
    sql::Statement forget(db, "INSERT INTO words(words, rowid, " + columnList(1, columns) + ") VALUES('delete', ?, " +
                                  placeholders(columns) + ")");
    int rc;
    while ((rc = old.step()) == SQLITE_ROW) {
        forget.bind(1, old.integer(0));
        for (int f = 1; f <= columns; ++f) forget.bind(f + 1, old.text(f));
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
    const int columns = job.columns;
    sql::Statement entry(db, "INSERT INTO entry(id, f1, f2) VALUES(?, ?, ?)");
    sql::Statement body(db,
                        "INSERT INTO body(id" + bodyColumns(columns) + ") VALUES(" + placeholders(columns - 1) + ")");
    sql::Statement words(
        db, "INSERT INTO words(rowid, " + columnList(1, columns) + ") VALUES(" + placeholders(columns + 1) + ")");
    const auto entryField = static_cast<size_t>(book.entryField - 1);
    for (size_t r = 0; r < contents->records.size(); ++r) {
        const std::vector<std::string> f = paddedFields(contents->records[r], columns);
        if (job.cancelled || (r % 1000 == 999 && !roomToGrow(job))) return false;
        if (entryField < f.size() && f[entryField].empty()) continue;  // a row that names no entry
        const EntryKey key = entryKey(book.number, static_cast<int>(r + 1));
        entry.bind(1, key).bind(2, f[0]).bind(3, f[1]);
        body.bind(1, key);
        for (int i = 2; i < columns; ++i) body.bind(i, f[static_cast<size_t>(i)]);
        words.bind(1, key);
        for (int i = 0; i < columns; ++i) words.bind(i + 2, f[static_cast<size_t>(i)]);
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
    sql::Statement columns(db, "SELECT value FROM meta WHERE key = 'columns'");
    if (columns.step() != SQLITE_ROW || columns.text(0) != std::to_string(job.columns)) return std::nullopt;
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
        const bool done = exec(c.db, "BEGIN IMMEDIATE") && removeBook(c.db, book.number, job.columns) &&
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
        for (const std::string& statement : schema(job.columns)) ok = ok && exec(c.db, statement);
        sql::Statement meta(c.db, "INSERT INTO meta(key, value) VALUES(?, ?)");
        ok = ok && meta.bind(1, std::string("directory")).bind(2, job.dataDir).run() &&
             meta.bind(1, std::string("columns")).bind(2, std::to_string(job.columns)).run();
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

}  // namespace

void runJob(Job& job) {
    if (!roomToGrow(job)) {
        // Searches scan the books instead; the next start tries again.
        removeFile(job.path);
        job.ok = false;
    } else if (!fileExists(job.path) || !update(job)) {
        removeFile(job.path);  // damaged or of another kind: it is derived data
        job.ok = buildAfresh(job);
    } else {
        job.ok = true;
    }
}

}  // namespace soravel::index_file
