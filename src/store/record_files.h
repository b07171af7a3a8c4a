// The files behind the record store: how a database's two files are laid out
// and the checks that decide whether a pair of files is one of ours. Only the
// record store's own sources include this.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "store/record_store.h"

namespace soravel::record_files {

// The record table's column of a field (1-based).
std::string columnName(int field);
bool hasLongText(const std::vector<FieldDescription>& fields);
// Why the last open failed, in words for the user.
std::string& openError();
// Opens NAME.edb with NAME.edt attached as "lt" when the fields have long
// texts, after checking that both are ours and one pair; gives the
// connection, or nothing with openError() set.
sqlite3* openFiles(const std::string& name, bool readOnly, std::vector<FieldDescription>& fields);

// Reads every record through `conn`, fields in order; false on a read error.
bool readRecords(sqlite3* conn, const std::vector<FieldDescription>& fields,
                 std::vector<std::vector<std::string>>& records);

}  // namespace soravel::record_files
