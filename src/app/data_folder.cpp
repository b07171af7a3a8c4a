/*
 * Chooses the folder the program works in and makes it ready. It tries the requested folder first,
 * then the current directory when it holds the general book's record file, then a soravel folder
 * under the data home. Every choice goes through prepareDataFolder's `locked` step, which takes
 * the lock and settles an interrupted copy before anything else touches the folder. Only the
 * data-home folder is created when missing and filled from the installed books. makeFolders
 * records what it made, so a failed copy removes exactly those folders.
 */
#include "app/data_folder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "data/catalogue.h"
#include "store/files.h"

namespace fs = std::filesystem;

namespace soravel {

namespace {

const char* const kSettingsFile = "slxt.ini";
const char* const kFolderName = "soravel";

std::string joined(const std::string& folder, const std::string& name) {
    // Normalises lexically, for example "/usr/bin" joined with "../share/soravel" gives
    // "/usr/share/soravel".
    return (fs::path(folder) / name).lexically_normal().string();
}

std::vector<std::string> suppliedFiles() {
    std::vector<std::string> files = suppliedDatabaseFiles();
    files.push_back(kSettingsFile);
    return files;
}

void removeFolders(const std::vector<std::string>& made) {
    // Innermost first, so each folder has already lost the folders made inside it by the time its
    // turn comes.
    for (auto it = made.rbegin(); it != made.rend(); ++it) removeFolder(*it);
}

// Creates the folder and whichever folders above it are missing; on a failure
// removes those it made. `made` gets the folders this start made, outermost
// first: another start may make some of them at the same moment.
bool makeFolders(const std::string& folder, std::vector<std::string>& made) {
    std::vector<fs::path> missing;
    // Walks upward until it reaches a folder that exists. For "/h/.local/share/soravel" with only
    // "/h" present, it collects soravel, share and .local, and the reverse then makes them
    // outermost first. The break stops at a root, or at a relative path's first part, above which
    // parent_path cannot climb.
    for (fs::path p = fs::path(folder).lexically_normal(); !folderExists(p.string()); p = p.parent_path()) {
        missing.push_back(p);
        if (p == p.parent_path() || p.parent_path().empty()) break;
    }
    std::reverse(missing.begin(), missing.end());
    for (const fs::path& p : missing) {
        if (makeDirectory(p.string())) {
            made.push_back(p.string());
        } else if (!folderExists(p.string())) {
            removeFolders(made);
            made.clear();
            return false;
        }
    }
    return true;
}

// Replaces the folder's supplied files by the installed ones when any of them
// differs; all of them or none.
bool takeInstalledBooks(const std::string& installed, const std::string& folder) {
    const std::vector<std::string> files = suppliedFiles();
    // When every file already matches byte for byte, nothing is copied, so a repeated start writes
    // nothing.
    const bool same = std::all_of(files.begin(), files.end(), [&](const std::string& name) {
        return sameBytes(joined(installed, name), joined(folder, name));
    });
    if (same) return true;
    std::vector<FileCopy> copies;
    for (const std::string& name : files) copies.push_back({joined(installed, name), joined(folder, name)});
    return copyFilesTogether(copies).empty();
}

}  // namespace

std::string dataHome(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is ignored, and so is an empty one, since an empty path is not
    // absolute. HOME must be non-empty.
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return xdgDataHome;
    if (home && *home) return joined(home, ".local/share");
    return {};
}

DataFolderPlaces dataFolderPlaces(const std::optional<std::string>& requested) {
    return {requested, currentDirectory(), dataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")),
            joined(programDirectory(), "../share/soravel")};
}

DataFolder prepareDataFolder(const DataFolderPlaces& places, const FolderLock& lock) {
    // An update of the books cut off is undone first, before anything opens them.
    const auto locked = [&](const std::string& folder) {
        // A lock held by another program still returns the path, so main can pass its request to
        // that owner.
        if (!lock(folder)) return DataFolder{folder, {}, true};
        if (settleFileCopies(folder)) return DataFolder{folder, {}, false};
        return DataFolder{{},
                          "数据文件夹中的书库上次没有更新完，现在也无法还原：\n" + folder +
                              "\n请检查这个文件夹的写入权限，然后重新启动 Soravel。"};
    };
    if (places.requested) {
        if (folderExists(*places.requested)) return locked(*places.requested);
        return {{},
                "找不到数据文件夹：\n" + *places.requested +
                    "\n请先建立这个文件夹并放入书库，或者不用 --data-dir 选项启动。"};
    }
    if (fileExists(joined(places.currentDirectory, bookInfo(Book::General).recordFile())))
        return locked(places.currentDirectory);

    const std::vector<std::string> files = suppliedFiles();
    const bool installed =
        !places.installedBooks.empty() && std::all_of(files.begin(), files.end(), [&](const std::string& name) {
            return fileExists(joined(places.installedBooks, name));
        });
    if (!installed) {
        return {{},
                "找不到家庭食疗的书库。Soravel 找过这两个地方：\n" + places.currentDirectory +
                    "（当前文件夹，其中没有 " + bookInfo(Book::General).recordFile() + "）\n" + places.installedBooks +
                    "（随程序安装的书库）\n请安装 Soravel 的软件包，或者在存有书库的文件夹中启动它。"};
    }
    if (places.dataHome.empty()) {
        return {{},
                "找不到您的数据文件夹：环境变量 HOME 和 XDG_DATA_HOME 都没有设置。\n请用 --data-dir 指定一个文件夹。"};
    }

    const std::string folder = joined(places.dataHome, kFolderName);
    std::vector<std::string> made;
    if (!makeFolders(folder, made)) {
        return {
            {},
            "无法建立数据文件夹：\n" + folder +
                "\n可能那里已有一个同名的文件，或者您没有在那里建立文件夹的权限。\nSoravel 没有做任何改动，现在结束。"};
    }
    // The program holding the folder has brought the books in already.
    DataFolder chosen = locked(folder);
    if (chosen.heldElsewhere || !chosen.error.empty()) return chosen;
    // On a failed copy, only the folders this start made are removed; a folder that already
    // existed is left in place.
    if (!takeInstalledBooks(places.installedBooks, folder)) {
        removeFolders(made);
        return {{},
                "无法把书库复制到数据文件夹：\n" + folder +
                    "\n可能磁盘已满，或者您没有写入这个文件夹的权限。\n数据文件夹保持原样，Soravel 现在结束。"};
    }
    return chosen;
}

}  // namespace soravel
