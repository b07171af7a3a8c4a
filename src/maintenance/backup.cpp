#include <string>
#include <vector>

#include "maintenance/maintenance.h"
#include "platform/files.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

const std::string kProgramFile = "Soravel注册版.exe";

std::string inBackupFolder(const std::string& name) {
    return std::string(kBackupFolder) + "/" + name;
}

// Copies are made under a temporary name, so that one failing half way never
// replaces a good one.
std::string partial(const std::string& name) {
    return inBackupFolder(name) + ".part";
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
    if (fileExists(kProgramFile)) names.push_back(kProgramFile);
    std::string failed;
    for (const std::string& name : names) {
        removeFile(partial(name));  // left by a backup that was cut off
        if (!copyFile(name, partial(name))) failed += "\n" + name;
    }
    // The copies replace the earlier backup only when every one was made: a
    // backup cut short leaves the earlier one whole, never the record file of
    // one beside the long-text file of the other.
    for (const std::string& name : names) {
        if (failed.empty() && !renameFile(partial(name), inBackupFolder(name))) failed += "\n" + name;
        removeFile(partial(name));
    }
    if (failed.empty()) {
        messageBox("数据备份完毕！", MessageKind::Plain);
    } else {
        messageBox("数据备份失败！" + failed, MessageKind::Error, "错误");
    }
}

}  // namespace soravel
