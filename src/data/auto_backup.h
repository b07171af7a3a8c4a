// Automatic backups of the personal book: its files copied, all or nothing,
// into a dated folder under 自动备份 in the data directory, the newest kept.
// A backup's manifest, written last, says when it was made and its place in
// the order; a folder without one is not a backup of the program's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/clock.h"

namespace soravel {

inline constexpr const char* kAutoBackupFolder = "自动备份";
inline constexpr int kAutoBackupsKept = 20;

struct AutoBackup {
    std::string folder;  // its path, inside kAutoBackupFolder
    DateTime made;
};

// Copies the personal book's files into a new folder named by the time now;
// false, with nothing new left behind and the reason in `why`, when a copy
// failed. The oldest backups beyond kAutoBackupsKept go, except the one just
// made and the folder `keep`.
bool makeAutoBackup(const std::string& keep = "", std::string* why = nullptr);
// Makes one unless one was made today already; false when that one failed,
// and then the reader is told, once a day, naming the folder and the reason.
bool makeFirstAutoBackupOfDay();
// The backups there are, the last made first.
std::vector<AutoBackup> autoBackups();
// The personal book's files in a folder: the record file, and the long-text
// file beside it when there is one.
std::vector<std::string> personalBookFiles(const std::string& folder);

}  // namespace soravel
