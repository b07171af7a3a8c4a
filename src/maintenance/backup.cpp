#include <string>
#include <vector>

#include "maintenance/maintenance.h"
#include "platform/files.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

const std::string kProgramFile = "Soravel注册版.exe";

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
    // A backup cut short leaves the earlier one whole, never the record file
    // of one beside the long-text file of the other.
    const std::string failed = copyFilesAllOrNothing(names, kBackupFolder);
    if (failed.empty()) {
        messageBox("数据备份完毕！", MessageKind::Plain);
    } else {
        messageBox("数据备份失败！" + failed, MessageKind::Error, "错误");
    }
}

}  // namespace soravel
