/*
 * Wraps SQLite's default file layer in one that can fail reads, writes or syncs after a countdown,
 * for tests. install registers a copy of the default VFS whose xOpen opens the real file into its
 * own handle and hands SQLite a File that forwards each method to it. armFault sets the
 * file-static kind, countdown and once flag that shouldFail consults on every read, write and
 * sync. Because that state is shared, one armed fault applies to every file opened through the
 * layer.
 */
#include "fault_vfs.h"

#include <sqlite3.h>

#include <cstring>

namespace soravel::testing {

namespace {

sqlite3_vfs* base = nullptr;
sqlite3_vfs faulty;
FaultKind armedKind = FaultKind::Write;
int countdown = 0;
bool failOnce = false;
bool fired = false;

// Only operations of the armed kind count down. For example, with armFault(Write, 3) the first two
// writes pass as the count goes 3 to 2 to 1, and the third fails.
bool shouldFail(FaultKind kind) {
    if (countdown <= 0 || kind != armedKind) return false;
    if (countdown > 1) {
        --countdown;
        return false;
    }
    fired = true;
    if (failOnce) countdown = 0;  // else it stays at 1: the disk keeps failing
    return true;
}

// base must come first so the sqlite3_file* SQLite passes can be cast to File*. real holds the
// underlying layer's handle, allocated with its szOsFile size.
struct File {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}

int xClose(sqlite3_file* f) {
    // pMethods is null when the real open left no methods. The handle's memory is freed either
    // way.
    int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    sqlite3_free(real(f));
    return rc;
}
int xRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    if (shouldFail(FaultKind::Read)) return SQLITE_IOERR_READ;
    if (shouldFail(FaultKind::RefusedRead)) return SQLITE_NOTADB;  // neither SQLITE_IOERR nor SQLITE_CORRUPT
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int xWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (shouldFail(FaultKind::Write)) return SQLITE_IOERR_WRITE;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    return real(f)->pMethods->xTruncate(real(f), size);
}
int xSync(sqlite3_file* f, int flags) {
    if (shouldFail(FaultKind::Sync)) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int xLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int xUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int xSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int xDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}

// Version 1 lists no shared-memory or memory-map methods, so SQLite does not use them on these
// files.
const sqlite3_io_methods methods = [] {
    sqlite3_io_methods m{};
    m.iVersion = 1;
    m.xClose = xClose;
    m.xRead = xRead;
    m.xWrite = xWrite;
    m.xTruncate = xTruncate;
    m.xSync = xSync;
    m.xFileSize = xFileSize;
    m.xLock = xLock;
    m.xUnlock = xUnlock;
    m.xCheckReservedLock = xCheckReservedLock;
    m.xFileControl = xFileControl;
    m.xSectorSize = xSectorSize;
    m.xDeviceCharacteristics = xDeviceCharacteristics;
    return m;
}();

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    // pMethods stays null until the real open succeeds, so SQLite does not call xClose on a failed
    // open.
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(base->szOsFile));
    if (!file->real) return SQLITE_NOMEM;
    std::memset(file->real, 0, static_cast<size_t>(base->szOsFile));
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        sqlite3_free(file->real);
        return rc;
    }
    file->base.pMethods = &methods;
    return SQLITE_OK;
}

void install() {
    // Installing twice would copy the faulty layer over itself, so only the first call registers
    // it, as the new default.
    if (base) return;
    base = sqlite3_vfs_find(nullptr);
    faulty = *base;
    faulty.zName = "soravel-faulty";
    faulty.szOsFile = sizeof(File);
    faulty.xOpen = xOpen;
    sqlite3_vfs_register(&faulty, 1);
}

}  // namespace

void armFault(FaultKind kind, int count, bool once) {
    install();
    armedKind = kind;
    countdown = count;
    failOnce = once;
    // fired is cleared on each arming, so faultFired reports only on the fault armed last.
    fired = false;
}

void disarmFaults() {
    // fired is left as it is, so tests can still ask faultFired after disarming.
    countdown = 0;
}

bool faultFired() {
    return fired;
}

}  // namespace soravel::testing
