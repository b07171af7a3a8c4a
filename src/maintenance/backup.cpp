#include <string>
#include <vector>

#include "maintenance/maintenance.h"
#include "store/files.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

const std::string kProgramFile = "Soravel注册版.exe";

std::string inBackupFolder(const std::string& name) {
    return std::string(kBackupFolder) + "/" + name;
}

}  // namespace

void backupDatabases() {
    // A copy taken while a write is open could hold half of it.
    if (isWriteInProgress()) {
        messageBox("数据备份失败！", MessageKind::Error, "错误");
        return;
    }
    if (!folderExists(kBackupFolder)) makeDirectory(kBackupFolder);
    std::vector<std::string> names = findFiles(currentDirectory(), kDatabaseFiles);
    // A write cut off by a crash is rolled back before its book is copied; a
    // book that does not open is copied as it is.
    std::vector<std::string> checked;
    for (const std::string& name : names) {
        if (name.ends_with(".edb") && settleDatabaseFiles(name.substr(0, name.size() - 4))) checked.push_back(name);
    }
    if (fileExists(kProgramFile)) names.push_back(kProgramFile);
    // The copies replace the earlier backup only when every one was made: a
    // backup cut short leaves the earlier one whole, never the record file of
    // one beside the long-text file of the other.
    std::vector<FileCopy> copies;
    for (const std::string& name : names) copies.push_back({name, inBackupFolder(name)});
    std::string failed;
    for (const std::string& name : copyFilesTogether(copies)) failed += "\n" + name;
    // Every copied book must pass the thorough check before the backup counts.
    for (const std::string& name : checked) {
        if (failed.empty() && !checkDatabaseFiles(inBackupFolder(name.substr(0, name.size() - 4))).empty()) {
            failed += "\n" + name;
        }
    }
    if (failed.empty()) {
        messageBox("数据备份完毕！", MessageKind::Plain);
    } else {
        messageBox("数据备份失败！" + failed, MessageKind::Error, "错误");
    }
}

}  // namespace soravel
