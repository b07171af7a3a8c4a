// The record store: record-oriented databases kept as SQLite files.
//
// A database NAME is the file NAME.edb (field list and short fields) and, when
// it has long-text fields, NAME.edt beside it. Records are numbered from 1; the
// position may also be before the first or after the last record. Every window
// has its own current database (see useStoreContext).
//
// This library wraps SQLite, and with it the program's files on disk (see
// files.h): every write of a handler commits in one transaction with a
// rollback journal, or leaves the files as they were. Its state belongs to the
// GUI thread; only readDatabaseFile and checkDatabaseFiles, which open
// connections of their own, and the functions of files.h and clock.h may run
// on any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace soravel {

enum class FieldType { Text, LongText };

struct FieldDescription {
    std::string name;
    FieldType type = FieldType::Text;
    int maxLength = 20;
};

// A test run on the record under test; it reads fields with readField.
using RecordTest = std::function<bool()>;

// Creates NAME.edb (and NAME.edt when a field is long text). Never replaces an
// existing file; a journal left beside a vanished one is removed.
bool createDatabase(const std::string& name, const std::vector<FieldDescription>& fields);

enum class Access { ReadWrite, ReadOnly };

// Opens NAME.edb under the alias NAME (the file name without directory) and
// makes it current; a read-only database takes no writes. On failure
// lastOpenError() says why. No file is changed, except that a write cut off by
// a crash is undone in a database that is not read-only (a read-only one with
// such a write is refused). A database already open is only made current.
bool openDatabase(const std::string& name, Access access = Access::ReadWrite);
const std::string& lastOpenError();
void closeDatabase();
// Closes every open database, whichever window holds it.
void closeAllDatabases();
// Which database each window works on, and where it stands: taken before the
// files are closed for a moment, so that reopenDatabases can put it all back.
struct HeldDatabase {
    std::string window;
    std::string name;  // empty: the window holds none
    Access access = Access::ReadWrite;
    int position = 1;
};
std::vector<HeldDatabase> heldDatabases();
void reopenDatabases(const std::vector<HeldDatabase>& held);
void selectDatabase(const std::string& alias);
bool isDatabaseOpen(const std::string& alias);

int recordCount();
// Empty for a row that cannot be read; inside a Transaction, that read fails
// the transaction.
std::string readField(int field);
// Every field of every record of the current database, in record order, as
// its connection sees them (an open transaction's writes included); nothing
// without a current database or on a read error.
std::optional<std::vector<std::vector<std::string>>> readAllRecords();
bool appendRecord(const std::vector<std::string>& texts);
void appendBlankRecord();
bool writeRecord(const std::vector<std::string>& texts);
void deleteRecords();
void deleteRecords(const RecordTest& test);
void purgeDeleted();
void emptyDatabase();
bool findRecord(const RecordTest& test);
void goFirst();
void goLast();
void skipRecords(int count = 1);
int recordNumber();
void goToRecord(int number);
bool isBeforeFirst();
bool isAfterLast();

// Each window keeps its own current database. The toolkit names the window
// whose event is running; a window that never opened a database works on the
// main window's.
void useStoreContext(const std::string& window);
// Names the main window, whose database a window that never opened one works
// on, and works with it from now on.
void setMainStoreContext(const std::string& window);
const std::string& storeContext();

// Works with `window`'s current database while it lives, then returns to the
// one in use before: a window's handler acting on another window's database.
class ScopedStoreContext {
public:
    explicit ScopedStoreContext(const std::string& window);
    ~ScopedStoreContext();
    ScopedStoreContext(const ScopedStoreContext&) = delete;
    ScopedStoreContext& operator=(const ScopedStoreContext&) = delete;

private:
    std::string previous_;
};

// One user action's writes to the current database: committed by commit(),
// rolled back when the guard goes out of scope uncommitted or when any write
// or read inside it failed. When the transaction cannot begin, or once a read
// or write inside it failed, the database takes no writes while the guard
// lives.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool commit();
    // Whether the transaction is open: not without a current database, on a
    // read-only one, or inside another transaction on the same database.
    bool began() const { return db_ != nullptr; }

private:
    struct Database* db_;
    bool done_ = false;
};

// Runs after each committed transaction, with the database's alias.
void setCommitListener(std::function<void(const std::string& alias)> listener);

// True while a Transaction is open on any database.
bool isWriteInProgress();

// Reads a database from disk through its own connection, apart from the open
// databases; any thread may. Read-write access first rolls back a journal
// left by an interrupted write, which a read-only reader cannot read past.
// Empty on failure, with lastOpenError() set for the calling thread.
struct DatabaseContents {
    std::vector<FieldDescription> fields;
    std::vector<std::vector<std::string>> records;
};
std::optional<DatabaseContents> readDatabaseFile(const std::string& name, Access access = Access::ReadOnly);

// Rolls back a journal left by a write that a crash cut off, as opening the
// book for writing does, so that its files hold what was last committed and
// may be copied as they are; false when the book does not open for writing.
bool settleDatabaseFiles(const std::string& name);

// Checks a database's files thoroughly; each problem found is one line. A
// long-text file beside a database without long-text fields is a problem too.
std::vector<std::string> checkDatabaseFiles(const std::string& name);

}  // namespace soravel
