#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "forms/names.h"
#include "maintenance/maintenance.h"
#include "platform/files.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

// Inside the working directory, so that the files move into place by renaming.
const std::string kStagingFolder = "数据库恢复中";

std::string staged(const std::string& name) { return kStagingFolder + "/" + name; }

// Copies the backup's files into the staging folder and checks every database
// there, both files of a pair together; a file of any other kind is taken as
// it is.
bool stageBackup(const std::vector<std::string>& names) {
    if (!makeDirectory(kStagingFolder)) return false;
    std::set<std::string> databases;
    for (const std::string& name : names) {
        if (!copyFile(std::string(kBackupFolder) + "/" + name, staged(name))) return false;
        const auto dot = name.rfind('.');
        const std::string extension = name.substr(dot);
        if (extension == ".edb" || extension == ".edt") databases.insert(name.substr(0, dot));
    }
    for (const std::string& database : databases) {
        if (!checkDatabaseFiles(staged(database)).empty()) return false;
    }
    return true;
}

// Moves the staged files over the working files, all or none: each working
// file waits in the staging folder until every move has succeeded, and goes
// back when one fails.
bool replaceWorkingFiles(const std::vector<std::string>& names) {
    std::vector<std::string> movedAside, placed;
    const auto aside = [](const std::string& name) { return staged(name) + ".old"; };
    bool moved = true;
    for (const std::string& name : names) {
        // A journal left by an interrupted write belongs to the file it
        // replaces; beside the restored file it would be played into it.
        for (const std::string& old : {name, name + "-journal"}) {
            if (!fileExists(old)) continue;
            if (!renameFile(old, aside(old))) {
                moved = false;
                break;
            }
            movedAside.push_back(old);
        }
        if (!moved || !renameFile(staged(name), name)) {
            moved = false;
            break;
        }
        placed.push_back(name);
    }
    if (moved) return true;
    for (const std::string& old : movedAside) renameFile(aside(old), old);
    for (const std::string& name : placed) {
        if (std::find(movedAside.begin(), movedAside.end(), name) == movedAside.end()) removeFile(name);
    }
    return false;
}

// Empties the staging folder left by an earlier restore, unless it still holds
// working files set aside by one that was cut off: those are kept.
bool clearStagingFolder() {
    if (!findFiles(kStagingFolder, "*.old").empty()) return false;
    removeFolder(kStagingFolder);
    return true;
}

bool restoreFiles() {
    const std::vector<std::string> names = findFiles(kBackupFolder, kDatabaseFiles);
    if (!clearStagingFolder()) return false;
    const bool restored = stageBackup(names) && replaceWorkingFiles(names);
    if (restored) {
        removeFolder(kStagingFolder);  // with the replaced files
    } else {
        clearStagingFolder();
    }
    return restored;
}

}  // namespace

// A restore cut off while it swapped the files leaves the working files it had
// set aside in the staging folder; they go back before anything opens them, so
// the data is as it was before that restore began.
void recoverInterruptedRestore() {
    for (const std::string& old : findFiles(kStagingFolder, "*.old")) {
        if (!renameFile(staged(old), old.substr(0, old.size() - 4))) return;  // tried again at the next start
    }
    removeFolder(kStagingFolder);
}

void restoreDatabases() {
    if (!folderExists(kBackupFolder)) return;
    // No file may be replaced while any window holds it open.
    const std::vector<HeldDatabase> held = heldDatabases();
    closeAllDatabases();
    if (!restoreFiles()) {
        reopenDatabases(held);
        messageBox("数据恢复失败！数据库文件未被改动。", MessageKind::Error, "错误");
        return;
    }
    messageBox("数据恢复完毕！", MessageKind::Plain);
    messageBox("请重新启动软件！", MessageKind::Information, "系统提示！");
    closeWindow(ui::kMainWindow);
}

}  // namespace soravel
