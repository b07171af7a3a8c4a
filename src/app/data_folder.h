// The folder the program works in, chosen once at the start before anything
// opens: the one named on the command line, else the current directory when it
// holds the books (as scripts/run.sh arranges), else the reader's own data
// folder, which is created on the first start and takes a newer installation's
// books on a later one.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace soravel {

struct DataFolderPlaces {
    std::optional<std::string> requested;  // --data-dir
    std::string currentDirectory;
    std::string dataHome;        // where the reader's data folders live; empty when unknown
    std::string installedBooks;  // the books installed with the program
};

// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty
// when neither is set.
std::string dataHome(const char* xdgDataHome, const char* home);

// The places for this start, from the environment and the program's own
// folder: the installed books are in share/soravel beside the program's bin/.
DataFolderPlaces dataFolderPlaces(const std::optional<std::string>& requested);

struct DataFolder {
    std::string path;            // where to work; empty when there is nowhere
    std::string error;           // why not, in Chinese, naming the folder
    bool heldElsewhere = false;  // another program works in it
};

// Takes the folder for this program; false when another program holds it.
using FolderLock = std::function<bool(const std::string& folder)>;

// Chooses the folder and locks it before anything in it changes. The reader's
// own data folder gets copies of the installed books and slxt.ini, all or
// nothing, whenever any of its copies differs from the installed file by a
// single byte; the personal database and everything else there stay as they
// are. On a failure nothing is left changed; a folder another start makes at
// the same moment is shared, never removed.
DataFolder prepareDataFolder(const DataFolderPlaces& places, const FolderLock& lock);

}  // namespace soravel
