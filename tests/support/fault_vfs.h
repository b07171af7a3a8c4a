// A SQLite file layer for tests that fails chosen reads, writes or syncs, to
// show what the program does when the disk fails under it.
#pragma once

namespace soravel::testing {

// A refused read fails with an error that SQLite only hands to the statement:
// the transaction stays open and may still write. (After an I/O error SQLite
// ends the transaction, and after a damaged page it refuses further writes.)
enum class FaultKind { Read, Write, Sync, RefusedRead };

// Installs the failing layer as SQLite's default (once) and arms it: the
// `countdown`-th operation of `kind` from now fails, and every later one too
// until disarmed, or only that one when `once`. A countdown of 0 disarms.
void armFault(FaultKind kind, int countdown, bool once = false);
void disarmFaults();
// Whether an armed fault has fired since it was armed.
bool faultFired();

}  // namespace soravel::testing
