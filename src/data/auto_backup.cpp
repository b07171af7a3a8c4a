#include "data/auto_backup.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "data/catalogue.h"
#include "store/files.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

// Copies the named files of the data folder into `folder`, all or nothing.
bool copyInto(const std::vector<std::string>& names, const std::string& folder) {
    std::vector<FileCopy> copies;
    for (const std::string& name : names) copies.push_back({name, folder + "/" + name});
    return copyFilesTogether(copies).empty();
}

// Folder names are the time of the backup: 20261213-090500, with -2, -3 …
// after a second backup within the same second.
constexpr const char* kFolderPattern = "\?\?\?\?\?\?\?\?-\?\?\?\?\?\?*";
constexpr const char* kPartial = ".part";
// Written last into every backup: its place in the order backups were made,
// and the time then. Named so, a folder is one of the program's backups.
constexpr const char* kManifest = "backup.txt";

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

std::string inBackups(const std::string& name) {
    return std::string(kAutoBackupFolder) + "/" + name;
}

// A backup as its manifest tells it; nothing for a folder without one.
struct Listed {
    AutoBackup backup;
    long long sequence = 0;
};

// The time a folder's name gives, when it is a real time written as the
// program writes it; 99999999-999999 is none.
std::optional<DateTime> timeOfFolder(const std::string& name) {
    DateTime t;
    char dash = 0;
    if (std::sscanf(name.c_str(), "%4d%2d%2d%c%2d%2d%2d", &t.year, &t.month, &t.day, &dash, &t.hour, &t.minute,
                    &t.second) != 7 ||
        dash != '-') {
        return std::nullopt;
    }
    const auto time = fromLocalDateTime(t);
    if (!time || !name.starts_with(folderName(localDateTime(*time)))) return std::nullopt;
    return t;
}

std::optional<Listed> readManifest(const std::string& name) {
    std::ifstream in(inBackups(name) + "/" + kManifest);
    Listed listed;
    long long seconds = 0;
    if (in >> listed.sequence >> seconds && listed.sequence >= 1 && timeFromSeconds(seconds)) {
        listed.backup = {inBackups(name), localDateTime(*timeFromSeconds(seconds))};
        return listed;
    }
    // Backups of earlier versions have no manifest: they come before every
    // backup that has one, in the order of their names.
    if (in.is_open() || fileExists(inBackups(name) + "/" + kManifest)) return std::nullopt;
    const auto made = timeOfFolder(name);
    if (!made) return std::nullopt;
    listed.backup = {inBackups(name), *made};
    listed.sequence = 0;
    return listed;
}

// The backups there are, in the order they were made: by the manifest's
// sequence, so that a clock set back does not reorder them.
std::vector<Listed> listedBackups() {
    std::vector<Listed> listed;
    for (const std::string& name : findFolders(kAutoBackupFolder, kFolderPattern)) {
        if (name.ends_with(kPartial)) continue;
        if (auto backup = readManifest(name)) listed.push_back(std::move(*backup));
    }
    // Folders come sorted by name, which orders the older backups.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const Listed& a, const Listed& b) { return a.sequence < b.sequence; });
    return listed;  // oldest first
}

// The oldest go beyond kAutoBackupsKept; the one just made and `keep` never.
void removeOldest(const std::string& made, const std::string& keep) {
    std::vector<Listed> listed = listedBackups();
    size_t count = listed.size();
    for (const Listed& old : listed) {
        if (count <= static_cast<size_t>(kAutoBackupsKept)) break;
        if (old.backup.folder == made || old.backup.folder == keep) continue;
        removeFolder(old.backup.folder);
        --count;
    }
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

bool makeAutoBackup(const std::string& keep, std::string* why) {
    const std::vector<std::string> names = personalBookFiles("");
    if (names.empty()) return true;  // nothing there to lose
    const auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (!folderExists(kAutoBackupFolder) && !makeDirectory(kAutoBackupFolder)) return fail("无法建立备份文件夹");
    // Left by a backup that was cut off.
    for (const std::string& partial : findFolders(kAutoBackupFolder, std::string("*") + kPartial)) {
        removeFolder(inBackups(partial));
    }
    const TimePoint made = now();
    std::string name = folderName(localDateTime(made));
    for (int n = 2; folderExists(inBackups(name)) || fileExists(inBackups(name)); ++n)
        name = folderName(localDateTime(made)) + "-" + std::to_string(n);
    const std::vector<Listed> listed = listedBackups();
    const long long sequence = listed.empty() ? 1 : listed.back().sequence + 1;
    const long long seconds = std::chrono::duration_cast<std::chrono::seconds>(made.time_since_epoch()).count();
    // Made under a temporary name, so a backup cut off never looks like one.
    const std::string staging = inBackups(name + kPartial);
    // A write cut off by a crash is rolled back first, and the copy counts
    // only when it passes the thorough check. A book that does not open is
    // kept as it is: a restore may still replace it.
    const std::string alias = bookInfo(Book::Personal).alias;
    const bool opens = settleDatabaseFiles(alias);
    const bool copied = makeDirectory(staging) && copyInto(names, staging) &&
                        (!opens || checkDatabaseFiles(staging + "/" + alias).empty());
    const bool whole =
        copied &&
        writeFile(staging + "/" + kManifest, std::to_string(sequence) + " " + std::to_string(seconds) + "\n") &&
        renameFile(staging, inBackups(name));
    if (!whole) {
        removeFolder(staging);
        return fail(copied ? "无法写入备份文件夹" : "无法复制数据，磁盘可能已满");
    }
    removeOldest(inBackups(name), keep);
    return true;
}

bool makeFirstAutoBackupOfDay() {
    const DateTime today = localDateTime(now());
    const std::vector<AutoBackup> made = autoBackups();
    if (std::any_of(made.begin(), made.end(), [&](const AutoBackup& b) { return dayName(b.made) == dayName(today); }))
        return true;
    std::string why;
    if (makeAutoBackup("", &why)) return true;
    // The edit goes on, undo still protects it; the reader hears of it once a day.
    static std::string toldOn;
    if (toldOn != dayName(today)) {
        toldOn = dayName(today);
        messageBox("今天的自动备份没有做成：" + why + "。\n备份文件夹：" + currentDirectory() + "/" +
                       kAutoBackupFolder + "\n您的修改照常保存。",
                   MessageKind::Information, "注意！");
    }
    return false;
}

std::vector<AutoBackup> autoBackups() {
    std::vector<AutoBackup> backups;
    const std::vector<Listed> listed = listedBackups();
    for (auto it = listed.rbegin(); it != listed.rend(); ++it) backups.push_back(it->backup);
    return backups;
}

}  // namespace soravel
