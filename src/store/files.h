// Files and folders as the program uses them; relative paths resolve against
// the current directory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "store/clock.h"

namespace soravel {

bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
// True when anything is at the path, a symbolic link to nothing included.
bool pathTaken(const std::string& path);
// Where a symbolic link at `path` leads when nothing is there, as on a drive
// that is not mounted; nothing for anything else.
std::optional<std::string> missingLinkTarget(const std::string& path);
// The size in bytes; 0 for a missing file.
std::uint64_t fileSize(const std::string& path);
// When the file was last written; nothing for a missing file.
std::optional<TimePoint> fileModified(const std::string& path);
// Writes the bytes to a temporary file beside `path`, syncs it, renames it into
// place and syncs the folder, so a failed write or a crash leaves an existing
// file as it was or holding all the new bytes.
bool writeFile(const std::string& path, const std::string& bytes);

// Full paths without a trailing separator.
std::string currentDirectory();
// The folder of the running program, known before the toolkit starts.
std::string programDirectory();
// Makes `path` the current directory.
bool changeDirectory(const std::string& path);

bool makeDirectory(const std::string& path);
// Removes a folder with everything in it; anything else of that name stays.
void removeFolder(const std::string& path);
// Copies a file over any existing target and flushes it to the disk.
bool copyFile(const std::string& source, const std::string& target);
// Moves a file, replacing an existing target file.
bool renameFile(const std::string& from, const std::string& to);
void removeFile(const std::string& path);
// True when both are files holding the same bytes.
bool sameBytes(const std::string& first, const std::string& second);

struct FileCopy {
    std::string source;
    std::string target;
};
// Copies each source over its target, all or none: every copy is made beside
// its target under a temporary name, and the copies replace the targets only
// when all of them were made; when any of those renames fails, every target
// already replaced is put back. The targets share one folder, where a record
// stands while they are being replaced. Gives the sources that could not be
// copied or moved into place, in order; none when every target was replaced.
std::vector<std::string> copyFilesTogether(const std::vector<FileCopy>& copies);
// Puts back the targets of a copyFilesTogether into `folder` that was cut off
// while replacing them, so that they are all the old files again. Run before
// anything opens them. False when a target could not be put back: the record
// stays, and the next call tries again.
bool settleFileCopies(const std::string& folder);

// The names (without folder) of the files in `folder` that match the pattern,
// where '*' stands for any run of characters and '?' for one; sub-folders are
// left out. Sorted by name.
std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern);
// The same for the sub-folders of `folder`.
std::vector<std::string> findFolders(const std::string& folder, const std::string& pattern);

// Fault tests: when the hook returns true for a copy's target, that copy
// stops half way and fails, as on a full disk.
void setCopyFaultHook(std::function<bool(const std::string& target)> hook);
// Fault tests: the hook sees each sync (of a file or a folder), rename and
// removal of a file the functions above make, in order, with the path synced,
// renamed from or removed; when it returns true that step fails.
enum class FileStep { Sync, Rename, Remove };
void setFileStepHook(std::function<bool(FileStep step, const std::string& path)> hook);

// The bytes a writer may still put in the folder's file system; 0 when that
// cannot be told. Any thread may ask.
std::uint64_t freeSpace(const std::string& folder);
// Tests: the free space freeSpace gives while the hook is set. Set it while no
// other thread asks.
void setFreeSpaceHook(std::function<std::uint64_t(const std::string& folder)> hook);

}  // namespace soravel
