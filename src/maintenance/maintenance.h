// Work on the database files as whole files, and the commands that lead out
// of the program or only show fixed texts.
#pragma once

namespace soravel {

// The backup folder inside the current directory, and the database files:
// record files (.edb) and their long-text companions (.edt).
inline constexpr const char* kBackupFolder = "数据库备份";
inline constexpr const char* kDatabaseFiles = "*.ed?";

void backupDatabases();
void restoreDatabases();
// Puts back what a restore cut off half way had set aside; run at start-up.
void recoverInterruptedRestore();
void clearPersonalDatabase();

void startUpgrade();
void writeToAuthor();
void visitAuthorPage();

}  // namespace soravel
