// A SQLite file layer for tests that fails chosen reads, writes or syncs, to
// show what the program does when the disk fails under it.
#pragma once

namespace soravel::testing {

enum class FaultKind { Read, Write, Sync };

// Installs the failing layer as SQLite's default (once) and arms it: the
// `countdown`-th operation of `kind` from now fails, and every later one too
// until disarmed, or only that one when `once`. A countdown of 0 disarms.
void armFault(FaultKind kind, int countdown, bool once = false);
void disarmFaults();
// Whether an armed fault has fired since it was armed.
bool faultFired();

}  // namespace soravel::testing
