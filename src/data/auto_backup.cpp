#include "data/auto_backup.h"

#include <algorithm>
#include <cstdio>

#include "data/catalogue.h"
#include "store/files.h"

namespace soravel {

namespace {

// Copies the named files of the data folder into `folder`, all or nothing.
bool copyInto(const std::vector<std::string>& names, const std::string& folder) {
    std::vector<FileCopy> copies;
    for (const std::string& name : names) copies.push_back({name, folder + "/" + name});
    return copyFilesTogether(copies).empty();
}

// Folder names sort as their times do: 20261213-090500, with -2, -3 … after
// a second backup within the same second.
constexpr const char* kFolderPattern = "\?\?\?\?\?\?\?\?-\?\?\?\?\?\?*";
constexpr const char* kPartial = ".part";

std::string dayName(const DateTime& t) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", t.year, t.month, t.day);
    return text;
}

std::string folderName(const DateTime& t) {
    char time[8];
    std::snprintf(time, sizeof time, "%02d%02d%02d", t.hour, t.minute, t.second);
    return dayName(t) + "-" + time;
}

std::optional<DateTime> timeOfFolder(const std::string& name) {
    DateTime t;
    char dash = 0;
    if (name.size() < 15 || name.ends_with(kPartial) ||
        std::sscanf(name.c_str(), "%4d%2d%2d%c%2d%2d%2d", &t.year, &t.month, &t.day, &dash, &t.hour, &t.minute,
                    &t.second) != 7 ||
        dash != '-') {
        return std::nullopt;
    }
    return t;
}

std::vector<std::string> backupFolderNames() {
    std::vector<std::string> names;
    for (const std::string& name : findFolders(kAutoBackupFolder, kFolderPattern)) {
        if (timeOfFolder(name)) names.push_back(name);
    }
    return names;  // oldest first
}

std::string inBackups(const std::string& name) {
    return std::string(kAutoBackupFolder) + "/" + name;
}

void removeOldest(const std::string& keep) {
    std::vector<std::string> names = backupFolderNames();
    std::erase_if(names, [&](const std::string& name) { return inBackups(name) == keep; });
    for (size_t i = 0; i + kAutoBackupsKept < names.size(); ++i) removeFolder(inBackups(names[i]));
}

}  // namespace

std::vector<std::string> personalBookFiles(const std::string& folder) {
    const BookInfo& personal = bookInfo(Book::Personal);
    const std::string prefix = folder.empty() ? "" : folder + "/";
    std::vector<std::string> names;
    for (const std::string& name : {personal.recordFile(), personal.textFile()}) {
        if (fileExists(prefix + name)) names.push_back(name);
    }
    return names;
}

bool makeAutoBackup(const std::string& keep) {
    const std::vector<std::string> names = personalBookFiles("");
    if (names.empty()) return true;  // nothing there to lose
    if (!folderExists(kAutoBackupFolder) && !makeDirectory(kAutoBackupFolder)) return false;
    // Left by a backup that was cut off.
    for (const std::string& partial : findFolders(kAutoBackupFolder, std::string("*") + kPartial)) {
        removeFolder(inBackups(partial));
    }
    std::string name = folderName(localDateTime(now()));
    for (int n = 2; folderExists(inBackups(name)); ++n)
        name = folderName(localDateTime(now())) + "-" + std::to_string(n);
    // Made under a temporary name, so a backup cut off never looks like one.
    const std::string staging = inBackups(name + kPartial);
    const bool made = makeDirectory(staging) && copyInto(names, staging) && renameFile(staging, inBackups(name));
    if (!made) {
        removeFolder(staging);
        return false;
    }
    removeOldest(keep);
    return true;
}

bool makeFirstAutoBackupOfDay() {
    const std::string today = dayName(localDateTime(now()));
    const std::vector<std::string> names = backupFolderNames();
    const bool madeToday =
        std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.starts_with(today); });
    return madeToday || makeAutoBackup();
}

std::vector<AutoBackup> autoBackups() {
    std::vector<AutoBackup> backups;
    const std::vector<std::string> names = backupFolderNames();
    for (auto it = names.rbegin(); it != names.rend(); ++it) backups.push_back({inBackups(*it), *timeOfFolder(*it)});
    return backups;
}

}  // namespace soravel
