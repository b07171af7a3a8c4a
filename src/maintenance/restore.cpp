#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "data/auto_backup.h"
#include "data/catalogue.h"
#include "data/main_state.h"
#include "data/notebook_history.h"
#include "data/personal_book.h"
#include "forms/names.h"
#include "maintenance/maintenance.h"
#include "store/files.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

// Inside the working directory, so that the files move into place by renaming.
const std::string kStagingFolder = "数据库恢复中";

std::string staged(const std::string& name) {
    return kStagingFolder + "/" + name;
}

// Written before the first file moves: the names the swap places, one a line.
// Its sibling, written after the last move, says the swap is complete.
const std::string kSwapList = staged("swap.txt");
const std::string kSwapDone = staged("done.txt");

std::string setAside(const std::string& name) {
    return staged(name) + ".old";
}

// Ends a complete swap: the set-aside files go, and only then its markers,
// the list before the mark of completion, so that a cut at any moment leaves
// the swap complete: undone without its list, it would take the restored files
// for ones it placed where there were none.
void finishSwap() {
    for (const std::string& old : findFiles(kStagingFolder, "*.old")) removeFile(staged(old));
    removeFile(kSwapList);
    removeFile(kSwapDone);
    removeFolder(kStagingFolder);
}

// Undoes a swap cut off half way: every working file set aside goes back, and
// a file the swap placed where there was none goes.
void undoSwap() {
    std::ifstream list(kSwapList);
    for (std::string name; std::getline(list, name);) {
        if (!name.empty() && !fileExists(setAside(name)) && !fileExists(staged(name))) removeFile(name);
    }
    for (const std::string& old : findFiles(kStagingFolder, "*.old")) {
        if (!renameFile(staged(old), old.substr(0, old.size() - 4))) return;  // tried again at the next start
    }
    removeFolder(kStagingFolder);
}

// Copies the backup's files into the staging folder and checks every database
// there, both files of a pair together; a file of any other kind is taken as
// it is.
bool stageBackup(const std::string& folder, const std::vector<std::string>& names) {
    if (!makeDirectory(kStagingFolder)) return false;
    std::set<std::string> databases;
    for (const std::string& name : names) {
        if (!copyFile(folder + "/" + name, staged(name))) return false;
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
    std::string list;
    for (const std::string& name : names) list += name + "\n";
    if (!writeFile(kSwapList, list)) return false;
    std::vector<std::string> movedAside, placed;
    const auto aside = setAside;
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
    if (moved && writeFile(kSwapDone, "")) return true;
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

// Puts the named files of `folder` in the place of the working files, all or
// none, with no database open.
bool restoreFiles(const std::string& folder, const std::vector<std::string>& names) {
    if (!clearStagingFolder()) return false;
    const bool restored = stageBackup(folder, names) && replaceWorkingFiles(names);
    if (restored) {
        finishSwap();  // with the replaced files
    } else {
        clearStagingFolder();
    }
    return restored;
}

std::string dateAndTime(const DateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%d年%d月%d日 %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

// The entries of the personal book in `folder` (empty: the working one);
// a book that cannot be read has none. The working book is counted as it
// opens, after a write cut off by a crash has been rolled back.
int entriesIn(const std::string& folder) {
    const std::string name = (folder.empty() ? "" : folder + "/") + bookInfo(Book::Personal).alias;
    const auto contents = readDatabaseFile(name, folder.empty() ? Access::ReadWrite : Access::ReadOnly);
    return contents ? countEntries(contents->records) : 0;
}

// Asks before a restore replaces the reader's data, naming the backup and
// what each side holds; the answer is No unless the reader says Yes.
bool askBeforeRestore(const std::string& folder, const DateTime& made) {
    const std::string question = "确实要用 " + dateAndTime(made) + " 的备份替换现在的数据吗？\n我的家庭食疗现有 " +
                                 std::to_string(entriesIn("")) + " 条，备份中有 " + std::to_string(entriesIn(folder)) +
                                 " 条。\n现在的数据会先存入自动备份。";
    return messageBox(question, MessageKind::Question, "注意！") == Answer::Yes;
}

// The files it replaces become an automatic backup first; a restore without
// one does not begin, and neither does one from a backup that is not whole,
// which would leave a new backup behind for nothing.
bool backUpBeforeRestore(const std::string& folder, const std::vector<std::string>& names, const std::string& keep) {
    for (const std::string& name : names) {
        if (name.ends_with(".edb") && !checkDatabaseFiles(folder + "/" + name.substr(0, name.size() - 4)).empty()) {
            messageBox("数据恢复失败！数据库文件未被改动。", MessageKind::Error, "错误");
            return false;
        }
    }
    if (makeAutoBackup(keep)) return true;
    messageBox("自动备份失败！数据库文件未被改动。", MessageKind::Error, "错误");
    return false;
}

// When the main backup was made: when its copy of the personal book was.
DateTime backupTime() {
    const auto time = fileModified(std::string(kBackupFolder) + "/" + bookInfo(Book::Personal).recordFile());
    return localDateTime(time ? *time : fileModified(kBackupFolder).value_or(now()));
}

// Closes every database, restores the files and opens again what the windows held.
bool restoreWithDatabasesClosed(const std::string& folder, const std::vector<std::string>& names, bool reopen) {
    const std::vector<HeldDatabase> held = heldDatabases();
    closeAllDatabases();
    const bool restored = restoreFiles(folder, names);
    if (!restored || reopen) reopenDatabases(held);
    if (!restored) messageBox("数据恢复失败！数据库文件未被改动。", MessageKind::Error, "错误");
    return restored;
}

}  // namespace

// A restore cut off leaves its staging folder: when its swap was complete,
// the restored files stay and the set-aside ones go; otherwise the set-aside
// files go back. Either way, before anything opens them, the books are one
// whole pair of files, the old or the new. A backup cut off while it replaced
// the earlier one leaves the earlier one whole again.
void recoverInterruptedRestore() {
    if (fileExists(kSwapDone)) {
        finishSwap();
    } else {
        undoSwap();
    }
    settleFileCopies(kBackupFolder);
}

void restoreDatabases() {
    if (!folderExists(kBackupFolder)) return;
    const std::vector<std::string> names = findFiles(kBackupFolder, kDatabaseFiles);
    if (!mayDropPendingEdit() || !askBeforeRestore(kBackupFolder, backupTime()) ||
        !backUpBeforeRestore(kBackupFolder, names, "")) {
        return;
    }
    // No file may be replaced while any window holds it open.
    if (!restoreWithDatabasesClosed(kBackupFolder, names, false)) return;
    clearNotebookHistory();
    messageBox("数据恢复完毕！", MessageKind::Plain);
    messageBox("请重新启动软件！", MessageKind::Information, "系统提示！");
    closeWindow(ui::kMainWindow);
}

void restoreAutoBackup() {
    const std::vector<AutoBackup> backups = autoBackups();
    if (backups.empty()) {
        messageBox("还没有自动备份。", MessageKind::Information, "系统提示！");
        return;
    }
    std::vector<std::string> lines;
    for (const AutoBackup& backup : backups) {
        lines.push_back(dateAndTime(backup.made) + "　" + std::to_string(entriesIn(backup.folder)) + " 条");
    }
    const auto chosen = chooseFromList("从自动备份恢复", "请选择要恢复的自动备份：", lines);
    if (!chosen) return;
    const AutoBackup& backup = backups[static_cast<size_t>(*chosen)];
    const std::vector<std::string> names = personalBookFiles(backup.folder);
    if (!mayDropPendingEdit() || !askBeforeRestore(backup.folder, backup.made) ||
        !backUpBeforeRestore(backup.folder, names, backup.folder)) {
        return;
    }
    if (!restoreWithDatabasesClosed(backup.folder, names, true)) return;
    clearNotebookHistory();
    notebookChanged();
    if (mainState().book == Book::Personal) {
        buildCategoryTree();
        panelFollowsTree();
    }
    messageBox("数据恢复完毕！", MessageKind::Plain);
}

}  // namespace soravel
