// The record store's databases as they are open: the rows held in memory,
// the cursor of each window, and the transactions.
#include "store/record_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <memory>

#include "store/record_files.h"
#include "store/sqlite_handle.h"

namespace fs = std::filesystem;

namespace soravel {

using namespace record_files;

namespace {

std::string aliasOf(const std::string& name) {
    return fs::path(name).filename().string();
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
    int position = 1;   // 0 before the first record, rows.size() + 1 after the last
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
std::string mainContext;                              // the main window, whose database the others share
std::string context;
std::function<void(const std::string&)> commitListener;

// Every record operation asks for the current database, so the answer is
// kept until a window, an open or a close changes it.
Database* currentCache = nullptr;
bool currentCacheValid = false;

void currentMayChange() {
    currentCacheValid = false;
}

Database* current() {
    if (currentCacheValid) return currentCache;
    currentCache = nullptr;
    auto it = currentByContext.find(context);
    if (it == currentByContext.end()) it = currentByContext.find(mainContext);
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
    if (!currentByContext.count(context)) return currentByContext[mainContext];
    return currentByContext[context];
}

// Runs one store operation's statements atomically, inside or outside a
// Transaction. A failure undoes the operation's own statements and marks the
// enclosing transaction failed.
template <typename Work>
bool atomically(Database& db, Work&& work) {
    // A transaction that could not begin, or that SQLite rolled back by itself
    // after an I/O error, takes no writes: each would be kept on its own. Nor
    // does one that failed, which is rolled back: after a failed read, a write
    // could hold as empty a text that was only unreadable.
    const bool transactionFailed = db.inTransaction && (db.failed || sqlite3_get_autocommit(db.conn));
    if (db.readOnly || transactionFailed || !sql::exec(db.conn, "SAVEPOINT op")) {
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

bool loadRows(Database& db) {
    db.rows.clear();
    db.arena.clear();
    // Room for everything at once: the highest id bounds the record count and
    // the record file's size bounds the texts.
    sql::Statement size(
        db.conn,
        "SELECT (SELECT max(id) FROM record), page_count * page_size FROM pragma_page_count, pragma_page_size");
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

// The text a field's statement reads; no long-text row is an empty text. A
// row that cannot be read shows empty too, and fails the transaction around
// it: the writing action would keep that empty text as the row's.
std::string fieldText(Database& db, sql::Statement& st) {
    const int rc = st.step();
    std::string text = rc == SQLITE_ROW ? st.text(0) : std::string();
    st.reset();  // a statement left on its row would keep the file's read lock
    if (rc != SQLITE_ROW && rc != SQLITE_DONE && db.inTransaction) db.failed = true;
    return text;
}

sqlite3_int64 currentId(const Database& db) {
    return db.rows[static_cast<size_t>(db.position - 1)].id;
}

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

bool openDatabase(const std::string& name, Access access) {
    const std::string alias = aliasOf(name);
    openError().clear();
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
        openError() = (db->tooLarge() ? "数据库文件太大：" : "数据库文件已损坏：") + name + ".edb";
        return false;
    }
    db->position = 1;
    openDatabases[alias] = std::move(db);
    slot = alias;
    return true;
}

const std::string& lastOpenError() {
    return openError();
}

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

bool isDatabaseOpen(const std::string& alias) {
    return openDatabases.count(alias) > 0;
}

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
        return fieldText(*db, st);
    }
    auto& st = db->statement("SELECT value FROM lt.longtext WHERE rec = ?1 AND field = ?2");
    st.bind(1, row.id).bind(2, static_cast<sqlite3_int64>(field));
    return fieldText(*db, st);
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

void appendBlankRecord() {
    appendRecord({});
}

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

void setMainStoreContext(const std::string& window) {
    mainContext = window;
    useStoreContext(window);
}

const std::string& storeContext() {
    return context;
}

ScopedStoreContext::ScopedStoreContext(const std::string& window) : previous_(context) {
    useStoreContext(window);
}

ScopedStoreContext::~ScopedStoreContext() {
    useStoreContext(previous_);
}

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
    if (commitListener) commitListener(db_->alias);
    return true;
}

void setCommitListener(std::function<void(const std::string& alias)> listener) {
    commitListener = std::move(listener);
}

bool isWriteInProgress() {
    return std::any_of(openDatabases.begin(), openDatabases.end(),
                       [](const auto& entry) { return entry.second->inTransaction; });
}

std::optional<std::vector<std::vector<std::string>>> readAllRecords() {
    std::vector<std::vector<std::string>> records;
    Database* db = current();
    if (!db || !readRecords(db->conn, db->fields, records)) return std::nullopt;
    return records;
}

}  // namespace soravel
