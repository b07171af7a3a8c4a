#include "platform/record_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>

#include "platform/sqlite_handle.h"

namespace fs = std::filesystem;

namespace soravel {

namespace {

constexpr const char* kFormat = "soravel-records";
constexpr const char* kVersion = "1";

std::string aliasOf(const std::string& name) { return fs::path(name).filename().string(); }

std::string columnName(int field) {
    std::string name = "f";
    return name.append(std::to_string(field));
}

std::string typeName(FieldType type) { return type == FieldType::LongText ? "long" : "text"; }

// The exact table definitions a database of ours has, generated from its
// field list; a file whose schema differs is not ours.
std::string recordTableSql(const std::vector<FieldDescription>& fields) {
    std::string sql = "CREATE TABLE record(id INTEGER PRIMARY KEY";
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == FieldType::Text) {
            const std::string column = columnName(static_cast<int>(i + 1));
            sql += ", " + column + " TEXT NOT NULL DEFAULT '' CHECK(typeof(" + column + ")='text')";
        }
    }
    return sql + ")";
}
constexpr const char* kLongTextTableSql =
    "CREATE TABLE longtext(rec INTEGER NOT NULL, field INTEGER NOT NULL, "
    "value TEXT NOT NULL CHECK(typeof(value)='text'), PRIMARY KEY(rec, field)) WITHOUT ROWID";
constexpr const char* kMetaTableSql = "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)";
constexpr const char* kFieldTableSql =
    "CREATE TABLE field(no INTEGER PRIMARY KEY, name TEXT NOT NULL, type TEXT NOT NULL, maxlen INTEGER NOT NULL)";

bool hasLongText(const std::vector<FieldDescription>& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const auto& f) { return f.type == FieldType::LongText; });
}

std::string newIdentity() {
    std::random_device random;
    std::string id;
    const char* digits = "0123456789abcdef";
    for (int i = 0; i < 32; ++i) id += digits[random() % 16];
    return id;
}

// A file URI for ATTACH, so the long-text file is opened with a mode and never
// created.
std::string fileUri(const std::string& path, bool readOnly) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + (readOnly ? "?mode=ro" : "?mode=rw");
}

uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | p[i];
    return value;
}

// Looks at the file before SQLite does: SQLite would take a zero-byte file for
// an empty database, and reads a truncated one until it meets the missing pages.
std::string checkFileHeader(const std::string& path) {
    std::error_code error;
    if (!fs::exists(path, error)) return "文件不存在：" + path;
    if (!fs::is_regular_file(path, error)) return "不是普通文件：" + path;
    const auto size = fs::file_size(path, error);
    if (error) return "无法读取文件：" + path;
    if (size == 0) return "文件为空：" + path;
    unsigned char header[100] = {};
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) {
        return in.is_open() ? "不是本程序的数据库文件：" + path : "无法读取文件：" + path;
    }
    if (std::string(reinterpret_cast<char*>(header), 16) != std::string("SQLite format 3\0", 16)) {
        return "不是本程序的数据库文件：" + path;
    }
    // Our files always use a rollback journal; SQLite would put a WAL file's
    // companions beside it, and convert it, before its schema is even seen.
    if (header[18] != 1 || header[19] != 1) return "数据库文件的日志方式不受支持：" + path;
    uint32_t pageSize = bigEndian(header + 16, 2);
    if (pageSize == 1) pageSize = 65536;
    const uint32_t pages = bigEndian(header + 28, 4);
    const bool sizeValid = bigEndian(header + 24, 4) == bigEndian(header + 92, 4);
    // An interrupted write leaves a journal that SQLite rolls back on open;
    // the file may then legitimately disagree with its header.
    const bool journal = fs::exists(path + "-journal", error) && fs::file_size(path + "-journal", error) > 0;
    if (sizeValid && !journal && static_cast<uint64_t>(pages) * pageSize > size) {
        return "文件不完整（可能被截断）：" + path;
    }
    return {};
}

// A record as held in memory: its id and where its category (field 1) and
// name (field 2) lie in the database's text arena. The 32-bit offsets keep a
// row small; an arena that would outgrow them is compacted or refused.
struct Row {
    sqlite3_int64 id = 0;
    uint32_t categoryAt = 0, categoryLength = 0;
    uint32_t nameAt = 0, nameLength = 0;
    bool marked = false;
};

constexpr size_t kArenaLimit = UINT32_MAX;

}  // namespace

struct Database {
    std::string alias;
    std::string name;
    sqlite3* conn = nullptr;
    bool readOnly = true;
    bool hasLong = false;
    std::vector<FieldDescription> fields;
    std::vector<Row> rows;
    std::string arena;  // the categories and names of all rows, one after another
    int position = 1;  // 0 before the first record, rows.size() + 1 after the last
    bool inTransaction = false;
    bool failed = false;
    std::vector<Row> committedRows;  // the rows as the open transaction found them
    std::map<std::string, std::unique_ptr<sql::Statement>> statements;

    ~Database() {
        statements.clear();
        sqlite3_close_v2(conn);
    }

    sql::Statement& statement(const std::string& text) {
        auto& slot = statements[text];
        if (!slot) slot = std::make_unique<sql::Statement>(conn, text);
        slot->reset();
        return *slot;
    }

    int count() const { return static_cast<int>(rows.size()); }

    std::string_view categoryOf(const Row& row) const { return {arena.data() + row.categoryAt, row.categoryLength}; }
    std::string_view nameOf(const Row& row) const { return {arena.data() + row.nameAt, row.nameLength}; }
    // A rewritten text goes to the end of the arena; the old bytes stay until the
    // arena is compacted or the rows are next loaded. `text` must not lie in the
    // arena, which the append may move.
    void setText(uint32_t& at, uint32_t& length, const std::string& text) {
        if (text == std::string_view(arena.data() + at, length)) return;
        at = static_cast<uint32_t>(arena.size());
        length = static_cast<uint32_t>(text.size());
        arena.append(text);
    }
    bool onRecord() const { return position >= 1 && position <= count(); }
    bool tooLarge() const { return arena.size() > kArenaLimit || rows.size() >= INT_MAX; }
    // Room for `bytes` more texts, after dropping the ones rewrites left behind.
    bool makeRoom(size_t bytes) {
        if (arena.size() + bytes <= kArenaLimit) return true;
        if (inTransaction) return false;  // the rows kept for a rollback point into the arena as it is
        std::string kept;
        for (Row& row : rows) {
            const auto category = categoryOf(row);
            const auto name = nameOf(row);
            row.categoryAt = static_cast<uint32_t>(kept.size());
            kept.append(category);
            row.nameAt = static_cast<uint32_t>(kept.size());
            kept.append(name);
        }
        arena = std::move(kept);
        return arena.size() + bytes <= kArenaLimit && rows.size() < INT_MAX;
    }
};

namespace {

std::map<std::string, std::unique_ptr<Database>> openDatabases;
std::map<std::string, std::string> currentByContext;  // window -> alias ("" none)
std::string context = "main";
std::string openError;

// Every record operation asks for the current database, so the answer is
// kept until a window, an open or a close changes it.
Database* currentCache = nullptr;
bool currentCacheValid = false;

void currentMayChange() { currentCacheValid = false; }

Database* current() {
    if (currentCacheValid) return currentCache;
    currentCache = nullptr;
    auto it = currentByContext.find(context);
    if (it == currentByContext.end()) it = currentByContext.find("main");
    if (it != currentByContext.end() && !it->second.empty()) {
        auto db = openDatabases.find(it->second);
        if (db != openDatabases.end()) currentCache = db->second.get();
    }
    currentCacheValid = true;
    return currentCache;
}

// The slot naming the running window's current database; a window that never
// opened one shares the main window's.
std::string& currentSlot() {
    currentMayChange();
    if (!currentByContext.count(context)) return currentByContext["main"];
    return currentByContext[context];
}

// Runs one store operation's statements atomically, inside or outside a
// Transaction. A failure undoes the operation's own statements and marks the
// enclosing transaction failed.
template <typename Work>
bool atomically(Database& db, Work&& work) {
    // A transaction that could not begin, or that SQLite rolled back by itself
    // after an I/O error, takes no writes: each would be kept on its own.
    const bool transactionLost = db.inTransaction && sqlite3_get_autocommit(db.conn);
    if (db.readOnly || transactionLost || !sql::exec(db.conn, "SAVEPOINT op")) {
        db.failed = true;
        return false;
    }
    if (work()) {
        if (sql::exec(db.conn, "RELEASE op")) return true;
    }
    sql::exec(db.conn, "ROLLBACK TO op");
    sql::exec(db.conn, "RELEASE op");
    db.failed = true;
    return false;
}

struct Connection {
    sqlite3* conn = nullptr;
    ~Connection() { sqlite3_close_v2(conn); }
};

std::string readMeta(sqlite3* conn, const std::string& schema, const std::string& key, bool& ok) {
    sql::Statement st(conn, "SELECT value FROM " + schema + ".meta WHERE key = ?1");
    if (!st) {
        ok = false;
        return {};
    }
    st.bind(1, key);
    const int rc = st.step();
    if (rc == SQLITE_ROW && st.isText(0)) return st.text(0);
    ok = false;
    return {};
}

std::string schemaSql(sqlite3* conn, const std::string& schema, const std::string& table) {
    sql::Statement st(conn, "SELECT sql FROM " + schema + ".sqlite_schema WHERE type = 'table' AND name = ?1");
    if (!st) return {};
    st.bind(1, table);
    return st.step() == SQLITE_ROW ? st.text(0) : std::string();
}

// True when the file holds our tables and nothing else: a trigger or view
// added to it would run inside or stand behind our own statements.
bool holdsOnly(sqlite3* conn, const std::string& schema, const std::string& names) {
    sql::Statement st(conn, "SELECT count(*) FROM " + schema + ".sqlite_schema WHERE name NOT IN (" + names + ")");
    return st.step() == SQLITE_ROW && st.integer(0) == 0;
}

// Why the first read of PATH failed, or that the file is not one of ours.
std::string readFailure(sqlite3* conn, const std::string& path) {
    const int code = sqlite3_extended_errcode(conn);
    // A write cut off by a crash left a journal that only a writer may play back.
    if (code == SQLITE_READONLY_ROLLBACK) return "数据库文件有未完成的写入，只读打开时无法撤销：" + path;
    if ((code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_IOERR) {
        return "数据库文件已损坏：" + path;
    }
    return "不是本程序的数据库文件：" + path;
}

// Opens and validates both files of a database; fills fields and returns the
// connection, or sets openError.
sqlite3* openFiles(const std::string& name, bool readOnly, std::vector<FieldDescription>& fields) {
    const std::string edb = name + ".edb";
    if (auto problem = checkFileHeader(edb); !problem.empty()) {
        openError = problem;
        return nullptr;
    }
    Connection c;
    // One thread uses each connection: SQLite's own locking is not needed.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(fileUri(edb, readOnly).c_str(), &c.conn, flags, nullptr) != SQLITE_OK) {
        openError = "无法打开数据库文件：" + edb;
        return nullptr;
    }
    sqlite3_busy_timeout(c.conn, 2000);
    sqlite3_extended_result_codes(c.conn, 1);
    sql::exec(c.conn, "PRAGMA trusted_schema = OFF");
    const std::string notOurs = "不是本程序的数据库文件：" + edb;
    if (schemaSql(c.conn, "main", "meta") != kMetaTableSql || schemaSql(c.conn, "main", "field") != kFieldTableSql) {
        openError = readFailure(c.conn, edb);
        return nullptr;
    }
    // Pragmas after the first read: a hot journal has been rolled back by then.
    if (!readOnly && (!sql::exec(c.conn, "PRAGMA journal_mode = DELETE") ||
                      !sql::exec(c.conn, "PRAGMA synchronous = FULL"))) {
        openError = "无法打开数据库文件：" + edb;
        return nullptr;
    }
    bool ok = true;
    const std::string format = readMeta(c.conn, "main", "format", ok);
    const std::string version = readMeta(c.conn, "main", "version", ok);
    const std::string identity = readMeta(c.conn, "main", "pair", ok);
    if (!ok || format != kFormat) {
        openError = notOurs;
        return nullptr;
    }
    if (version != kVersion) {
        openError = "数据库文件的版本不受支持：" + edb;
        return nullptr;
    }
    fields.clear();
    {
        sql::Statement st(c.conn, "SELECT no, name, type, maxlen FROM field ORDER BY no");
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            const std::string type = st.text(2);
            if (st.integer(0) != static_cast<sqlite3_int64>(fields.size() + 1) || (type != "text" && type != "long")) {
                openError = notOurs;
                return nullptr;
            }
            fields.push_back({st.text(1), type == "long" ? FieldType::LongText : FieldType::Text,
                              static_cast<int>(st.integer(3))});
        }
        if (rc != SQLITE_DONE) {
            openError = "数据库文件已损坏：" + edb;
            return nullptr;
        }
    }
    // Fields 1 and 2 (category and name) are kept in memory, so they are short.
    const bool shortHead = fields.size() >= 2 && fields[0].type == FieldType::Text && fields[1].type == FieldType::Text;
    if (!shortHead || schemaSql(c.conn, "main", "record") != recordTableSql(fields) ||
        !holdsOnly(c.conn, "main", "'meta', 'sqlite_autoindex_meta_1', 'field', 'record'")) {
        openError = notOurs;
        return nullptr;
    }
    if (hasLongText(fields)) {
        const std::string edt = name + ".edt";
        if (auto problem = checkFileHeader(edt); !problem.empty()) {
            openError = "长文本文件有误，" + problem;
            return nullptr;
        }
        sql::Statement attach(c.conn, "ATTACH DATABASE ?1 AS lt");
        attach.bind(1, fileUri(edt, readOnly));
        if (attach.step() != SQLITE_DONE) {
            openError = "无法打开长文本文件：" + edt;
            return nullptr;
        }
        if (schemaSql(c.conn, "lt", "meta") != kMetaTableSql || schemaSql(c.conn, "lt", "longtext") != kLongTextTableSql) {
            openError = "长文本文件有误，" + readFailure(c.conn, edt);
            return nullptr;
        }
        if (!holdsOnly(c.conn, "lt", "'meta', 'sqlite_autoindex_meta_1', 'longtext'")) {
            openError = "长文本文件有误，不是本程序的数据库文件：" + edt;
            return nullptr;
        }
        // synchronous is kept per file: the long texts are made as durable as the rest.
        if (!readOnly && (!sql::exec(c.conn, "PRAGMA lt.journal_mode = DELETE") ||
                          !sql::exec(c.conn, "PRAGMA lt.synchronous = FULL"))) {
            openError = "无法打开长文本文件：" + edt;
            return nullptr;
        }
        bool pairOk = true;
        if (readMeta(c.conn, "lt", "pair", pairOk) != identity || !pairOk) {
            openError = "长文本文件与数据库文件不是同一份数据：" + edt;
            return nullptr;
        }
    }
    return std::exchange(c.conn, nullptr);
}

bool loadRows(Database& db) {
    db.rows.clear();
    db.arena.clear();
    // Room for everything at once: the highest id bounds the record count and
    // the record file's size bounds the texts.
    sql::Statement size(db.conn, "SELECT (SELECT max(id) FROM record), page_count * page_size FROM pragma_page_count, pragma_page_size");
    if (size.step() == SQLITE_ROW) {
        db.rows.reserve(static_cast<size_t>(std::clamp<sqlite3_int64>(size.integer(0), 0, 10'000'000)));
        db.arena.reserve(static_cast<size_t>(std::clamp<sqlite3_int64>(size.integer(1), 0, 1'000'000'000)));
    }
    sql::Statement st(db.conn, "SELECT id, f1, f2 FROM record ORDER BY id");
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        Row row{st.integer(0)};
        for (int column : {1, 2}) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), column));
            const auto length = static_cast<uint32_t>(sqlite3_column_bytes(st.get(), column));
            (column == 1 ? row.categoryAt : row.nameAt) = static_cast<uint32_t>(db.arena.size());
            (column == 1 ? row.categoryLength : row.nameLength) = length;
            if (text) db.arena.append(text, length);
        }
        db.rows.push_back(row);
        if (db.tooLarge()) return false;
    }
    return rc == SQLITE_DONE;
}

sqlite3_int64 currentId(const Database& db) { return db.rows[static_cast<size_t>(db.position - 1)].id; }

bool writeFields(Database& db, sqlite3_int64 id, const std::vector<std::string>& texts, size_t count) {
    std::string set;
    for (size_t i = 0; i < count; ++i) {
        if (db.fields[i].type == FieldType::Text) {
            set += (set.empty() ? "" : ", ") + columnName(static_cast<int>(i + 1)) + " = ?" + std::to_string(i + 2);
        }
    }
    auto& update = db.statement("UPDATE record SET " + set + " WHERE id = ?1");
    update.bind(1, id);
    for (size_t i = 0; i < count; ++i) {
        if (db.fields[i].type == FieldType::Text) update.bind(static_cast<int>(i + 2), texts[i]);
    }
    if (!update.run() || sqlite3_changes(db.conn) != 1) return false;
    auto& put = db.statement("INSERT OR REPLACE INTO lt.longtext(rec, field, value) VALUES (?1, ?2, ?3)");
    for (size_t i = 0; i < count; ++i) {
        if (db.fields[i].type == FieldType::LongText) {
            put.bind(1, id).bind(2, static_cast<sqlite3_int64>(i + 1)).bind(3, texts[i]);
            if (!put.run()) return false;
        }
    }
    return true;
}

}  // namespace

bool createDatabase(const std::string& name, const std::vector<FieldDescription>& fields) {
    const std::string edb = name + ".edb";
    const std::string edt = name + ".edt";
    const bool withLong = hasLongText(fields);
    std::error_code error;
    if (fields.size() < 2 || fields[0].type != FieldType::Text || fields[1].type != FieldType::Text ||
        fs::exists(edb, error) || (withLong && fs::exists(edt, error))) {
        return false;
    }
    // Built under temporary names and renamed into place, so a failure leaves
    // nothing that looks like a database.
    const std::string suffix = ".new-" + newIdentity().substr(0, 8);
    const std::string identity = newIdentity();
    auto build = [&](const std::string& path, bool records) {
        Connection c;
        if (sqlite3_open_v2(path.c_str(), &c.conn, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            return false;
        }
        bool ok = sql::exec(c.conn, "PRAGMA journal_mode = DELETE") && sql::exec(c.conn, "BEGIN") &&
                  sql::exec(c.conn, kMetaTableSql);
        for (const auto& [key, value] : {std::pair<std::string, std::string>{"format", kFormat},
                                         {"version", kVersion},
                                         {"pair", identity}}) {
            sql::Statement st(c.conn, "INSERT INTO meta(key, value) VALUES (?1, ?2)");
            ok = ok && st.bind(1, key).bind(2, value).run();
        }
        if (records) {
            ok = ok && sql::exec(c.conn, kFieldTableSql) && sql::exec(c.conn, recordTableSql(fields).c_str());
            for (size_t i = 0; i < fields.size(); ++i) {
                sql::Statement st(c.conn, "INSERT INTO field(no, name, type, maxlen) VALUES (?1, ?2, ?3, ?4)");
                ok = ok && st.bind(1, static_cast<sqlite3_int64>(i + 1))
                               .bind(2, fields[i].name)
                               .bind(3, typeName(fields[i].type))
                               .bind(4, static_cast<sqlite3_int64>(fields[i].maxLength))
                               .run();
            }
        } else {
            ok = ok && sql::exec(c.conn, kLongTextTableSql);
        }
        return ok && sql::exec(c.conn, "COMMIT");
    };
    const bool built = build(edb + suffix, true) && (!withLong || build(edt + suffix, false));
    // A journal left by a file that is gone would be played into the new one.
    fs::remove(edb + "-journal", error);
    if (withLong) fs::remove(edt + "-journal", error);
    if (built && (!withLong || (fs::rename(edt + suffix, edt, error), !error))) {
        fs::rename(edb + suffix, edb, error);
        if (!error) return true;
        if (withLong) fs::remove(edt, error);
    }
    fs::remove(edb + suffix, error);
    fs::remove(edt + suffix, error);
    return false;
}

bool openDatabase(const std::string& name, Access access) {
    const std::string alias = aliasOf(name);
    openError.clear();
    currentMayChange();
    std::string& slot = currentByContext[context];  // opening gives the window a database of its own
    if (auto it = openDatabases.find(alias); it != openDatabases.end()) {
        slot = alias;
        return true;
    }
    slot.clear();
    auto db = std::make_unique<Database>();
    db->alias = alias;
    db->name = name;
    db->readOnly = access == Access::ReadOnly;
    db->conn = openFiles(name, db->readOnly, db->fields);
    if (!db->conn) return false;
    db->hasLong = hasLongText(db->fields);
    if (!loadRows(*db)) {
        openError = (db->tooLarge() ? "数据库文件太大：" : "数据库文件已损坏：") + name + ".edb";
        return false;
    }
    db->position = 1;
    openDatabases[alias] = std::move(db);
    slot = alias;
    return true;
}

const std::string& lastOpenError() { return openError; }

void closeDatabase() {
    Database* db = current();
    if (!db) return;
    currentMayChange();
    const std::string alias = db->alias;
    currentSlot().clear();
    for (const auto& [window, held] : currentByContext) {
        if (held == alias) return;  // another window still works on it
    }
    openDatabases.erase(alias);
}

void closeAllDatabases() {
    currentMayChange();
    currentByContext.clear();
    openDatabases.clear();
}

std::vector<HeldDatabase> heldDatabases() {
    std::vector<HeldDatabase> held;
    for (const auto& [window, alias] : currentByContext) {
        auto db = openDatabases.find(alias);
        if (db == openDatabases.end()) {
            held.push_back({window, "", Access::ReadWrite, 1});
        } else {
            held.push_back({window, db->second->name, db->second->readOnly ? Access::ReadOnly : Access::ReadWrite,
                            db->second->position});
        }
    }
    return held;
}

void reopenDatabases(const std::vector<HeldDatabase>& held) {
    const std::string running = context;
    currentMayChange();
    for (const HeldDatabase& h : held) {
        context = h.window;
        if (h.name.empty()) {
            currentByContext[h.window].clear();
        } else if (openDatabase(h.name, h.access)) {
            Database& db = *openDatabases[aliasOf(h.name)];
            db.position = std::clamp(h.position, 0, db.count() + 1);
        }
    }
    context = running;
    currentMayChange();
}

void selectDatabase(const std::string& alias) {
    if (openDatabases.count(alias)) currentSlot() = alias;
}

bool isDatabaseOpen(const std::string& alias) { return openDatabases.count(alias) > 0; }

int recordCount() {
    Database* db = current();
    return db ? db->count() : 0;
}

std::string readField(int field) {
    Database* db = current();
    if (!db || !db->onRecord() || field < 1 || field > static_cast<int>(db->fields.size())) return {};
    const Row& row = db->rows[static_cast<size_t>(db->position - 1)];
    if (field == 1) return std::string(db->categoryOf(row));
    if (field == 2) return std::string(db->nameOf(row));
    if (db->fields[static_cast<size_t>(field - 1)].type == FieldType::Text) {
        auto& st = db->statement("SELECT " + columnName(field) + " FROM record WHERE id = ?1");
        st.bind(1, row.id);
        return st.step() == SQLITE_ROW ? st.text(0) : std::string();
    }
    auto& st = db->statement("SELECT value FROM lt.longtext WHERE rec = ?1 AND field = ?2");
    st.bind(1, row.id).bind(2, static_cast<sqlite3_int64>(field));
    return st.step() == SQLITE_ROW ? st.text(0) : std::string();
}

bool appendRecord(const std::vector<std::string>& texts) {
    Database* db = current();
    if (!db) return false;
    std::vector<std::string> values(db->fields.size());
    std::copy_n(texts.begin(), std::min(texts.size(), values.size()), values.begin());
    sqlite3_int64 id = 0;
    const bool ok = atomically(*db, [&] {
        if (!db->makeRoom(values[0].size() + values[1].size())) return false;
        if (!db->statement("INSERT INTO record DEFAULT VALUES").run()) return false;
        id = sqlite3_last_insert_rowid(db->conn);
        return writeFields(*db, id, values, values.size());
    });
    if (ok) {
        db->rows.push_back({id});
        Row& row = db->rows.back();
        db->setText(row.categoryAt, row.categoryLength, values[0]);
        db->setText(row.nameAt, row.nameLength, values[1]);
        db->position = db->count();
    }
    return ok;
}

void appendBlankRecord() { appendRecord({}); }

bool writeRecord(const std::vector<std::string>& texts) {
    Database* db = current();
    if (!db || !db->onRecord() || texts.empty()) return false;
    const size_t count = std::min(texts.size(), db->fields.size());
    const sqlite3_int64 id = currentId(*db);
    const size_t bytes = texts[0].size() + (count >= 2 ? texts[1].size() : 0);
    if (!atomically(*db, [&] { return db->makeRoom(bytes) && writeFields(*db, id, texts, count); })) return false;
    Row& row = db->rows[static_cast<size_t>(db->position - 1)];
    db->setText(row.categoryAt, row.categoryLength, texts[0]);
    if (count >= 2) db->setText(row.nameAt, row.nameLength, texts[1]);
    return true;
}

void deleteRecords() {
    if (Database* db = current(); db && db->onRecord()) db->rows[static_cast<size_t>(db->position - 1)].marked = true;
}

void deleteRecords(const RecordTest& test) {
    Database* db = current();
    if (!db) return;
    for (db->position = std::max(db->position, 1); db->position <= db->count(); ++db->position) {
        if (test()) db->rows[static_cast<size_t>(db->position - 1)].marked = true;
    }
}

void purgeDeleted() {
    Database* db = current();
    if (!db) return;
    const bool ok = atomically(*db, [&] {
        auto& record = db->statement("DELETE FROM record WHERE id = ?1");
        for (const Row& row : db->rows) {
            if (!row.marked) continue;
            if (!record.bind(1, row.id).run()) return false;
            if (db->hasLong && !db->statement("DELETE FROM lt.longtext WHERE rec = ?1").bind(1, row.id).run()) {
                return false;
            }
        }
        return true;
    });
    if (ok) {
        std::erase_if(db->rows, [](const Row& row) { return row.marked; });
    } else {
        for (Row& row : db->rows) row.marked = false;
    }
    db->position = 1;
}

void emptyDatabase() {
    Database* db = current();
    if (!db) return;
    const bool ok = atomically(*db, [&] {
        return db->statement("DELETE FROM record").run() &&
               (!db->hasLong || db->statement("DELETE FROM lt.longtext").run());
    });
    if (ok) db->rows.clear();
    db->position = 1;
}

bool findRecord(const RecordTest& test) {
    Database* db = current();
    if (!db) return false;
    for (db->position = std::max(db->position, 1); db->position <= db->count(); ++db->position) {
        if (test()) return true;
    }
    return false;
}

void goFirst() {
    if (Database* db = current()) db->position = 1;
}

void goLast() {
    if (Database* db = current()) db->position = std::max(db->count(), 1);
}

void skipRecords(int count) {
    if (Database* db = current()) {
        const long long target = static_cast<long long>(db->position) + count;  // no overflow at the int limits
        db->position = static_cast<int>(std::clamp<long long>(target, 0, db->count() + 1));
    }
}

int recordNumber() {
    Database* db = current();
    return db ? db->position : 0;
}

void goToRecord(int number) {
    if (Database* db = current()) db->position = (number >= 1 && number <= db->count()) ? number : db->count() + 1;
}

bool isBeforeFirst() {
    Database* db = current();
    return db && db->position < 1;
}

bool isAfterLast() {
    Database* db = current();
    return db && db->position > db->count();
}

void useStoreContext(const std::string& window) {
    context = window;
    currentMayChange();
}

const std::string& storeContext() { return context; }

ScopedStoreContext::ScopedStoreContext(const std::string& window) : previous_(context) { useStoreContext(window); }

ScopedStoreContext::~ScopedStoreContext() { useStoreContext(previous_); }

Transaction::Transaction() : db_(current()) {
    if (!db_ || db_->readOnly || db_->inTransaction) {
        db_ = nullptr;
        return;
    }
    db_->inTransaction = true;
    db_->committedRows = db_->rows;
    db_->failed = !sql::exec(db_->conn, "BEGIN IMMEDIATE");  // then it takes no writes (see atomically)
}

namespace {

// A transaction's database while it is still open: closing a database in the
// middle of an action rolls its writes back and ends the transaction.
Database* stillOpen(Database* db) {
    for (const auto& [alias, open] : openDatabases) {
        if (open.get() == db) return db;
    }
    return nullptr;
}

}  // namespace

Transaction::~Transaction() {
    db_ = stillOpen(db_);
    if (!done_ && db_ && db_->inTransaction) {
        sql::exec(db_->conn, "ROLLBACK");
        db_->inTransaction = false;
        // The rows held in memory follow the files again. They are not read
        // back: a disk that failed the writes may fail those reads too, while
        // the files hold these rows once SQLite has rolled back.
        db_->rows = std::move(db_->committedRows);
        db_->position = std::clamp(db_->position, 0, db_->count() + 1);
    }
    if (db_) db_->committedRows.clear();
}

bool Transaction::commit() {
    db_ = stillOpen(db_);
    if (!db_ || !db_->inTransaction || done_) return false;
    if (db_->failed || !sql::exec(db_->conn, "COMMIT")) return false;  // the destructor rolls back
    db_->inTransaction = false;
    done_ = true;
    return true;
}

bool isWriteInProgress() {
    return std::any_of(openDatabases.begin(), openDatabases.end(),
                       [](const auto& entry) { return entry.second->inTransaction; });
}

namespace {

// Reads every record through `conn`, fields in order; false on a read error.
bool readRecords(sqlite3* conn, const std::vector<FieldDescription>& fields,
                 std::vector<std::vector<std::string>>& records) {
    std::string columns;
    for (size_t i = 0; i < fields.size(); ++i) {
        const std::string column = columnName(static_cast<int>(i + 1));
        columns +=
            ", " + (fields[i].type == FieldType::Text
                        ? "r." + column
                        : "(SELECT value FROM lt.longtext WHERE rec = r.id AND field = " + std::to_string(i + 1) + ")");
    }
    sql::Statement st(conn, "SELECT r.id" + columns + " FROM record r ORDER BY r.id");
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
        std::vector<std::string> record;
        for (size_t i = 0; i < fields.size(); ++i) record.push_back(st.text(static_cast<int>(i + 1)));
        records.push_back(std::move(record));
    }
    return rc == SQLITE_DONE;
}

}  // namespace

std::optional<std::vector<std::vector<std::string>>> readAllRecords() {
    std::vector<std::vector<std::string>> records;
    Database* db = current();
    if (!db || !readRecords(db->conn, db->fields, records)) return std::nullopt;
    return records;
}

std::optional<DatabaseContents> readDatabaseFile(const std::string& name) {
    openError.clear();
    DatabaseContents contents;
    Connection c;
    c.conn = openFiles(name, true, contents.fields);
    if (!c.conn) return std::nullopt;
    if (!readRecords(c.conn, contents.fields, contents.records)) {
        openError = "数据库文件已损坏：" + name + ".edb";
        return std::nullopt;
    }
    return contents;
}

std::vector<std::string> checkDatabaseFiles(const std::string& name) {
    std::vector<FieldDescription> fields;
    Connection c;
    c.conn = openFiles(name, true, fields);
    if (!c.conn) return {openError};
    std::vector<std::string> problems;
    const bool withLong = hasLongText(fields);
    if (std::error_code error; !withLong && fs::exists(name + ".edt", error)) {
        problems.push_back("长文本文件不属于此数据库：" + name + ".edt");
    }
    for (const std::string schema : {"main", "lt"}) {
        if (schema == "lt" && !withLong) continue;
        sql::Statement st(c.conn, "PRAGMA " + schema + ".integrity_check");
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            if (st.text(0) != "ok") problems.push_back((schema == "lt" ? name + ".edt：" : name + ".edb：") + st.text(0));
        }
        if (rc != SQLITE_DONE) problems.push_back("无法完成完整性检查：" + name);
    }
    // The tables' checks hold for what the program writes, but the integrity
    // check does not test them; a file changed by other means may break them.
    const auto count = [&](const std::string& query, const std::string& what) {
        sql::Statement st(c.conn, query);
        if (st.step() != SQLITE_ROW) {
            problems.push_back("无法完成完整性检查：" + name);
        } else if (st.integer(0) > 0) {
            problems.push_back(std::to_string(st.integer(0)) + what);
        }
    };
    std::string notText;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].type == FieldType::Text) {
            notText += (notText.empty() ? "" : " OR ") + ("typeof(" + columnName(static_cast<int>(i + 1))) + ") <> 'text'";
        }
    }
    count("SELECT count(*) FROM record WHERE " + notText, " 条记录有不是文本的字段");
    if (withLong) {
        count("SELECT count(*) FROM lt.longtext WHERE typeof(value) <> 'text'", " 条长文本不是文本");
        count("SELECT count(*) FROM lt.longtext l WHERE NOT EXISTS (SELECT 1 FROM record r WHERE r.id = l.rec) "
              "OR l.field < 1 OR l.field > " + std::to_string(fields.size()),
              " 条长文本不属于任何记录");
    }
    return problems;
}

}  // namespace soravel
