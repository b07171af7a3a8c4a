#include <string>
#include <vector>

#include "maintenance/maintenance.h"
#include "platform/files.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

const std::string kProgramFile = "Soravel注册版.exe";

// The copy is made under a temporary name and renamed into place, so a copy
// that fails half way never replaces a good one.
bool copyIntoBackupFolder(const std::string& name) {
    const std::string target = std::string(kBackupFolder) + "/" + name;
    const std::string partial = target + ".part";
    removeFile(partial);  // left by a backup that was cut off
    if (copyFile(name, partial) && renameFile(partial, target)) return true;
    removeFile(partial);
    return false;
}

}  // namespace

void backupDatabases() {
    // A copy taken while a write is open could hold half of it.
    if (isWriteInProgress()) {
        messageBox("数据备份失败！", kMessageError, "错误");
        return;
    }
    if (!folderExists(kBackupFolder)) makeDirectory(kBackupFolder);
    std::vector<std::string> names = findFiles(currentDirectory(), kDatabaseFiles);
    if (fileExists(kProgramFile)) names.push_back(kProgramFile);
    std::string failed;
    for (const std::string& name : names) {
        if (!copyIntoBackupFolder(name)) failed += "\n" + name;
    }
    if (failed.empty()) {
        messageBox("数据备份完毕！", kMessageOk);
    } else {
        messageBox("数据备份失败！" + failed, kMessageError, "错误");
    }
}

}  // namespace soravel
