// The record store's files: creating a database, checking that files are
// ours when they open, reading one apart and checking it thoroughly.
#include "store/record_files.h"

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <utility>

#include "store/files.h"
#include "store/sqlite_handle.h"

namespace fs = std::filesystem;

namespace soravel {

namespace record_files {

// Per thread: the search index reads books on a thread of its own.
std::string& openError() {
    thread_local std::string error;
    return error;
}

namespace {

constexpr const char* kFormat = "soravel-records";
constexpr const char* kVersion = "1";

}  // namespace

std::string columnName(int field) {
    std::string name = "f";
    return name.append(std::to_string(field));
}

namespace {

std::string typeName(FieldType type) {
    return type == FieldType::LongText ? "long" : "text";
}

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

}  // namespace

bool hasLongText(const std::vector<FieldDescription>& fields) {
    return std::any_of(fields.begin(), fields.end(), [](const auto& f) { return f.type == FieldType::LongText; });
}

namespace {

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
    // Without a current directory to resolve against, the path stays as given.
    std::error_code error;
    const fs::path full = fs::absolute(path, error);
    for (unsigned char c : (error ? fs::path(path) : full).string()) {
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

}  // namespace

// Opens and validates both files of a database; fills fields and returns the
// connection, or sets openError().
sqlite3* openFiles(const std::string& name, bool readOnly, std::vector<FieldDescription>& fields) {
    const std::string edb = name + ".edb";
    if (auto problem = checkFileHeader(edb); !problem.empty()) {
        openError() = problem;
        return nullptr;
    }
    Connection c;
    // One thread uses each connection: SQLite's own locking is not needed.
    const int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(fileUri(edb, readOnly).c_str(), &c.conn, flags, nullptr) != SQLITE_OK) {
        openError() = "无法打开数据库文件：" + edb;
        return nullptr;
    }
    sqlite3_busy_timeout(c.conn, 2000);
    sqlite3_extended_result_codes(c.conn, 1);
    sql::exec(c.conn, "PRAGMA trusted_schema = OFF");
    const std::string notOurs = "不是本程序的数据库文件：" + edb;
    if (schemaSql(c.conn, "main", "meta") != kMetaTableSql || schemaSql(c.conn, "main", "field") != kFieldTableSql) {
        openError() = readFailure(c.conn, edb);
        return nullptr;
    }
    // Pragmas after the first read: a hot journal has been rolled back by then.
    if (!readOnly &&
        (!sql::exec(c.conn, "PRAGMA journal_mode = DELETE") || !sql::exec(c.conn, "PRAGMA synchronous = FULL"))) {
        openError() = "无法打开数据库文件：" + edb;
        return nullptr;
    }
    bool ok = true;
    const std::string format = readMeta(c.conn, "main", "format", ok);
    const std::string version = readMeta(c.conn, "main", "version", ok);
    const std::string identity = readMeta(c.conn, "main", "pair", ok);
    if (!ok || format != kFormat) {
        openError() = notOurs;
        return nullptr;
    }
    if (version != kVersion) {
        openError() = "数据库文件的版本不受支持：" + edb;
        return nullptr;
    }
    fields.clear();
    {
        sql::Statement st(c.conn, "SELECT no, name, type, maxlen FROM field ORDER BY no");
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            const std::string type = st.text(2);
            if (st.integer(0) != static_cast<sqlite3_int64>(fields.size() + 1) || (type != "text" && type != "long")) {
                openError() = notOurs;
                return nullptr;
            }
            fields.push_back(
                {st.text(1), type == "long" ? FieldType::LongText : FieldType::Text, static_cast<int>(st.integer(3))});
        }
        if (rc != SQLITE_DONE) {
            openError() = "数据库文件已损坏：" + edb;
            return nullptr;
        }
    }
    // Fields 1 and 2 (category and name) are kept in memory, so they are short.
    const bool shortHead = fields.size() >= 2 && fields[0].type == FieldType::Text && fields[1].type == FieldType::Text;
    if (!shortHead || schemaSql(c.conn, "main", "record") != recordTableSql(fields) ||
        !holdsOnly(c.conn, "main", "'meta', 'sqlite_autoindex_meta_1', 'field', 'record'")) {
        openError() = notOurs;
        return nullptr;
    }
    if (hasLongText(fields)) {
        const std::string edt = name + ".edt";
        if (auto problem = checkFileHeader(edt); !problem.empty()) {
            openError() = "长文本文件有误，" + problem;
            return nullptr;
        }
        sql::Statement attach(c.conn, "ATTACH DATABASE ?1 AS lt");
        attach.bind(1, fileUri(edt, readOnly));
        if (attach.step() != SQLITE_DONE) {
            openError() = "无法打开长文本文件：" + edt;
            return nullptr;
        }
        if (schemaSql(c.conn, "lt", "meta") != kMetaTableSql ||
            schemaSql(c.conn, "lt", "longtext") != kLongTextTableSql) {
            openError() = "长文本文件有误，" + readFailure(c.conn, edt);
            return nullptr;
        }
        if (!holdsOnly(c.conn, "lt", "'meta', 'sqlite_autoindex_meta_1', 'longtext'")) {
            openError() = "长文本文件有误，不是本程序的数据库文件：" + edt;
            return nullptr;
        }
        // synchronous is kept per file: the long texts are made as durable as the rest.
        if (!readOnly && (!sql::exec(c.conn, "PRAGMA lt.journal_mode = DELETE") ||
                          !sql::exec(c.conn, "PRAGMA lt.synchronous = FULL"))) {
            openError() = "无法打开长文本文件：" + edt;
            return nullptr;
        }
        bool pairOk = true;
        if (readMeta(c.conn, "lt", "pair", pairOk) != identity || !pairOk) {
            openError() = "长文本文件与数据库文件不是同一份数据：" + edt;
            return nullptr;
        }
    }
    return std::exchange(c.conn, nullptr);
}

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

}  // namespace record_files

using namespace record_files;

bool createDatabase(const std::string& name, const std::vector<FieldDescription>& fields) {
    const std::string edb = name + ".edb";
    const std::string edt = name + ".edt";
    const bool withLong = hasLongText(fields);
    std::error_code error;
    if (fields.size() < 2 || fields[0].type != FieldType::Text || fields[1].type != FieldType::Text || pathTaken(edb) ||
        (withLong && pathTaken(edt))) {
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
        for (const auto& [key, value] :
             {std::pair<std::string, std::string>{"format", kFormat}, {"version", kVersion}, {"pair", identity}}) {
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

std::optional<DatabaseContents> readDatabaseFile(const std::string& name, Access access) {
    openError().clear();
    DatabaseContents contents;
    Connection c;
    c.conn = openFiles(name, access == Access::ReadOnly, contents.fields);
    if (!c.conn) return std::nullopt;
    if (!readRecords(c.conn, contents.fields, contents.records)) {
        openError() = "数据库文件已损坏：" + name + ".edb";
        return std::nullopt;
    }
    return contents;
}

bool settleDatabaseFiles(const std::string& name) {
    std::vector<FieldDescription> fields;
    Connection c;
    // The first reads in opening roll a hot journal back.
    c.conn = openFiles(name, false, fields);
    return c.conn != nullptr;
}

std::vector<std::string> checkDatabaseFiles(const std::string& name) {
    std::vector<FieldDescription> fields;
    Connection c;
    c.conn = openFiles(name, true, fields);
    if (!c.conn) return {openError()};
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
            if (st.text(0) != "ok")
                problems.push_back((schema == "lt" ? name + ".edt：" : name + ".edb：") + st.text(0));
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
            notText +=
                (notText.empty() ? "" : " OR ") + ("typeof(" + columnName(static_cast<int>(i + 1))) + ") <> 'text'";
        }
    }
    count("SELECT count(*) FROM record WHERE " + notText, " 条记录有不是文本的字段");
    if (withLong) {
        count("SELECT count(*) FROM lt.longtext WHERE typeof(value) <> 'text'", " 条长文本不是文本");
        count(
            "SELECT count(*) FROM lt.longtext l WHERE NOT EXISTS (SELECT 1 FROM record r WHERE r.id = l.rec) "
            "OR l.field < 1 OR l.field > " +
                std::to_string(fields.size()),
            " 条长文本不属于任何记录");
    }
    // The integrity check names pages; these are the records on them that the
    // program could not read, whose texts it would show empty.
    std::string texts;
    for (size_t i = 0; i < fields.size(); ++i) {
        const int field = static_cast<int>(i + 1);
        texts += fields[i].type == FieldType::Text
                     ? ", " + columnName(field)
                     : ", (SELECT value FROM lt.longtext WHERE rec = id AND field = " + std::to_string(field) + ")";
    }
    // The ids first, in one walk: on a damaged tree a failed lookup between
    // its steps can send the walk round again for ever. Ids that do not rise
    // mean the walk has met a damaged page; it stops there.
    std::vector<sqlite3_int64> ids;
    {
        sql::Statement walk(c.conn, "SELECT id FROM record ORDER BY id");
        int rc;
        while ((rc = walk.step()) == SQLITE_ROW) {
            if (!ids.empty() && walk.integer(0) <= ids.back()) {
                rc = SQLITE_CORRUPT;
                break;
            }
            ids.push_back(walk.integer(0));
        }
        if (rc != SQLITE_DONE) problems.push_back("无法完成完整性检查：" + name);
    }
    sql::Statement record(c.conn, "SELECT id" + texts + " FROM record WHERE id = ?1");
    for (size_t i = 0; i < ids.size(); ++i) {
        if (record.bind(1, ids[i]).step() != SQLITE_ROW) {
            problems.push_back("第 " + std::to_string(i + 1) + " 条记录无法读取");
        }
        record.reset();
    }
    return problems;
}

}  // namespace soravel
