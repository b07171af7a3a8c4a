// Small RAII wrappers over the SQLite C API, shared by the record store and
// its file checks. Only the platform layer includes this.
#pragma once

#include <sqlite3.h>

#include <string>
#include <utility>

namespace soravel::sql {

// Owns one prepared statement and is move-only. A statement that failed to prepare holds null,
// which operator bool reports and step turns into SQLITE_MISUSE.
class Statement {
public:
    Statement() = default;
    // The prepare result code is ignored; callers learn of failure only by testing the object.
    Statement(sqlite3* db, const std::string& text) { sqlite3_prepare_v2(db, text.c_str(), -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(Statement&& other) noexcept : stmt_(std::exchange(other.stmt_, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        // The swap hands the old statement to `other`, whose destructor then finalizes it.
        std::swap(stmt_, other.stmt_);
        return *this;
    }

    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

    Statement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so `text` may be a temporary; the explicit
        // size keeps embedded NULs.
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, sqlite3_int64 value) {
        sqlite3_bind_int64(stmt_, index, value);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }
    // Only the first step runs, so a query yields its first row at most; the reset clears bindings
    // so the statement can be reused.
    bool run() {
        const int rc = step();
        reset();
        return rc == SQLITE_DONE || rc == SQLITE_ROW;
    }
    void reset() {
        if (stmt_) {
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
        }
    }
    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        // The copy goes by byte count, not to the first NUL; a NULL column reads as empty text, so
        // use isText to tell the two apart.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    sqlite3_int64 integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    bool isText(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_TEXT; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs every statement in `text` with no row callback and discards the error message.
inline bool exec(sqlite3* db, const char* text) {
    return sqlite3_exec(db, text, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace soravel::sql
