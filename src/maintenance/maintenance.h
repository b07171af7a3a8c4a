// Work on the database files as whole files, and the commands that lead out
// of the program or only show fixed texts.
#pragma once

namespace soravel {

// The backup folder inside the current directory, and the database files:
// record files (.edb) and their long-text companions (.edt).
inline constexpr const char* kBackupFolder = "数据库备份";
inline constexpr const char* kDatabaseFiles = "*.ed?";

void backupDatabases();
// Asks, makes an automatic backup of the files it replaces, restores every
// database from the backup folder and ends the program.
void restoreDatabases();
// "从自动备份恢复…": the personal book from a chosen automatic backup, asked
// as a restore is; the program goes on.
void restoreAutoBackup();
// The notebook as the content tool's text, out to a file and in from one.
void exportNotebook();
void importNotebook();
// Puts back what a restore cut off half way had set aside; run at start-up.
void recoverInterruptedRestore();
void clearPersonalDatabase();

void startUpgrade();
void writeToAuthor();
void visitAuthorPage();

}  // namespace soravel
