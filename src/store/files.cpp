/*
 * Wraps std::filesystem and POSIX calls through their error_code forms, so failures show up in
 * results instead of exceptions. On these it builds durable writes: writeFile and copyFile fsync
 * the data before a rename or use, and writeFile then flushes the folder. copyFilesTogether stages
 * each copy as a .part file, keeps each existing target under a .old name and lists the set in a
 * .copying record, so that settleFileCopies can undo a replacement that was cut off. Test hooks
 * can make copies, syncs, renames and removals fail, or report a chosen free space.
 */
#include "store/files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace soravel {

namespace {

// Empty unless a test sets them; each is checked before it is called.
std::function<bool(const std::string&)> copyFault;
std::function<bool(FileStep, const std::string&)> stepFault;
std::function<std::uint64_t(const std::string&)> freeSpaceHook;

bool stepFails(FileStep step, const std::string& path) {
    return stepFault && stepFault(step, path);
}

// Opens the path only to fsync it; flags adds O_DIRECTORY for folders. The descriptor is closed
// even when fsync fails, and either failure gives false.
bool syncPath(const std::string& path, int flags) {
    if (stepFails(FileStep::Sync, path)) return false;
    const int fd = ::open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    return ::close(fd) == 0 && synced;
}

// A copy is only as good as what reached the disk before it is renamed into
// place.
bool flushToDisk(const std::string& path) {
    return syncPath(path, 0);
}

// A rename outlasts a crash only once the folder holding it is on the disk.
bool flushFolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    // A bare file name has an empty parent, which means the current directory.
    return syncPath(folder.empty() ? "." : folder.string(), O_DIRECTORY);
}

}  // namespace

bool fileExists(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

bool folderExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool pathTaken(const std::string& path) {
    std::error_code error;
    // symlink_status looks at the link itself, so a link to nothing still counts as taken.
    return fs::exists(fs::symlink_status(path, error));
}

std::optional<std::string> missingLinkTarget(const std::string& path) {
    std::error_code error;
    // exists follows the link, so only a link whose target is missing goes on.
    if (!fs::is_symlink(fs::symlink_status(path, error)) || fs::exists(path, error)) return std::nullopt;
    const fs::path target = fs::read_symlink(path, error);
    if (error) return std::nullopt;
    // A relative target resolves from the link's own folder: a link at a/b to ../c gives c once
    // normalised.
    return (target.is_absolute() ? target : fs::path(path).parent_path() / target).lexically_normal().string();
}

std::uint64_t fileSize(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    // A missing file and an empty one both give 0.
    return error ? 0 : size;
}

std::optional<TimePoint> fileModified(const std::string& path) {
    std::error_code error;
    const auto time = fs::last_write_time(path, error);
    if (error) return std::nullopt;
    // file_clock is converted to the system clock and then cast to TimePoint's tick.
    return std::chrono::time_point_cast<TimePoint::duration>(std::chrono::file_clock::to_sys(time));
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code error;
    // An empty path or a folder is refused before anything is written.
    if (path.empty() || fs::is_directory(path, error)) return false;
    // The temporary sits in the target's own folder, so the rename stays within one file system.
    const std::string temporary = path + ".new-" + std::to_string(std::random_device{}());
    bool written;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        written = out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
    }
    // Any failure removes the temporary and leaves the target as it was; write, sync, then rename
    // is the order that puts only complete bytes under the target's name.
    if (!written || !flushToDisk(temporary) || !renameFile(temporary, path)) {
        fs::remove(temporary, error);
        return false;
    }
    // The folder sync's result does not change the answer: the new bytes are already in place.
    flushFolderOf(path);
    return true;
}

std::string currentDirectory() {
    std::error_code error;
    return fs::current_path(error).string();
}

std::string programDirectory() {
    std::error_code error;
    // The /proc link to the running executable; an error gives an empty path and so an empty
    // folder.
    return fs::read_symlink("/proc/self/exe", error).parent_path().string();
}

bool changeDirectory(const std::string& path) {
    std::error_code error;
    fs::current_path(path, error);
    return !error;
}

bool makeDirectory(const std::string& path) {
    std::error_code error;
    return fs::create_directory(path, error);
}

void removeFolder(const std::string& path) {
    std::error_code error;
    // symlink_status keeps a link to a folder from being followed, so only a real folder is
    // removed.
    if (fs::is_directory(fs::symlink_status(path, error))) fs::remove_all(path, error);
}

bool copyFile(const std::string& source, const std::string& target) {
    std::error_code error;
    if (!fs::is_regular_file(source, error) ||
        !fs::copy_file(source, target, fs::copy_options::overwrite_existing, error)) {
        return false;
    }
    // The fault cuts the target to half its size and fails, leaving a partial file like one a full
    // disk would leave.
    if (copyFault && copyFault(target)) {
        fs::resize_file(target, fs::file_size(target, error) / 2, error);
        return false;
    }
    return flushToDisk(target);
}

bool renameFile(const std::string& from, const std::string& to) {
    if (stepFails(FileStep::Rename, from)) return false;
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

void removeFile(const std::string& path) {
    if (stepFails(FileStep::Remove, path)) return;
    std::error_code error;
    fs::remove(path, error);
}

bool sameBytes(const std::string& first, const std::string& second) {
    std::error_code error;
    // Differing sizes decide the answer without reading either file.
    if (!fs::is_regular_file(first, error) || !fs::is_regular_file(second, error) ||
        fs::file_size(first, error) != fs::file_size(second, error)) {
        return false;
    }
    std::ifstream a(first, std::ios::binary), b(second, std::ios::binary);
    std::string bufferA(1 << 16, '\0'), bufferB(1 << 16, '\0');
    while (a && b) {
        a.read(bufferA.data(), static_cast<std::streamsize>(bufferA.size()));
        b.read(bufferB.data(), static_cast<std::streamsize>(bufferB.size()));
        // Each round compares the bytes both reads returned; counts that differ end the comparison
        // as unequal.
        if (a.gcount() != b.gcount() || bufferA.compare(0, a.gcount(), bufferB, 0, b.gcount()) != 0) return false;
    }
    // Both streams must have reached end of file; a read error on either gives false.
    return a.eof() && b.eof();
}

namespace {

std::string partialCopy(const FileCopy& copy) {
    return copy.target + ".part";
}

std::string earlierTarget(const FileCopy& copy) {
    return copy.target + ".old";
}

// Keeps the target's bytes under a second name while the target stays in
// place: a link where the file system has them, else a copy.
bool keepEarlierTarget(const FileCopy& copy) {
    std::error_code error;
    fs::create_hard_link(copy.target, earlierTarget(copy), error);
    // A hard link needs no copy; when linking fails, the bytes are copied instead.
    return !error || copyFile(copy.target, earlierTarget(copy));
}

// Stands beside the targets from before the first of them is replaced until
// the last is: while it stands the targets may be a mix of old and new. A line
// per target: 1 or 0 for whether it was there before, a space, its name.
const char* const kCopyRecord = ".copying";

std::string copyRecord(const std::vector<FileCopy>& copies) {
    // Placed in the first target's folder, which all the targets share.
    return (fs::path(copies.front().target).parent_path() / kCopyRecord).string();
}

// Puts back the targets renamed so far, in order; false when one could not be.
bool putBack(const std::vector<FileCopy>& copies, size_t renamed) {
    bool all = true;
    // A target that existed gets its .old back; one that did not was created by the rename and is
    // removed. Every target is tried even after a failure.
    for (size_t i = 0; i < renamed; ++i) {
        if (fileExists(earlierTarget(copies[i])))
            all = renameFile(earlierTarget(copies[i]), copies[i].target) && all;
        else
            removeFile(copies[i].target);
    }
    return all;
}

// Renames every copy over its target, all or none: each earlier target is kept
// before the first rename, and a failed rename puts back every target renamed
// before it; a cut is undone by settleFileCopies. Gives the source whose copy
// failed, if any.
std::optional<std::string> replaceTargets(const std::vector<FileCopy>& copies) {
    std::string record;
    std::optional<std::string> failed;
    // Every existing target is kept under .old before any rename, and each gets a record line, for
    // example "1 a.txt" for one that was there and "0 b.txt" for a new one.
    for (const FileCopy& copy : copies) {
        const bool had = fileExists(copy.target);
        if (had && !keepEarlierTarget(copy)) failed = copy.source;
        record += (had ? "1 " : "0 ") + fs::path(copy.target).filename().string() + "\n";
    }
    // The record is written durably before the first rename; without it a cut could not be undone.
    if (!failed && !writeFile(copyRecord(copies), record)) failed = copies.front().source;
    if (failed) {
        // Nothing was renamed yet, so dropping the .old names is all the cleanup needed.
        for (const FileCopy& copy : copies) removeFile(earlierTarget(copy));
        return failed;
    }
    size_t renamed = 0;
    while (renamed < copies.size() && renameFile(partialCopy(copies[renamed]), copies[renamed].target)) ++renamed;
    if (renamed < copies.size()) {
        failed = copies[renamed].source;
        // Kept for settleFileCopies when a target could not be put back.
        if (!putBack(copies, renamed)) return failed;
    }
    // The folders are flushed so the new names last, then the record goes, and only then the .old
    // files, which settleFileCopies needs while the record stands.
    for (const FileCopy& copy : copies) flushFolderOf(copy.target);
    removeFile(copyRecord(copies));
    flushFolderOf(copyRecord(copies));
    for (const FileCopy& copy : copies) removeFile(earlierTarget(copy));
    return failed;
}

}  // namespace

std::vector<std::string> copyFilesTogether(const std::vector<FileCopy>& copies) {
    std::vector<std::string> failed;
    for (const FileCopy& copy : copies) {
        // Left by a copy that was cut off.
        removeFile(partialCopy(copy));
        removeFile(earlierTarget(copy));
        // Every source is copied before deciding, and any copy failure leaves all the targets
        // untouched.
        if (!copyFile(copy.source, partialCopy(copy))) failed.push_back(copy.source);
    }
    if (failed.empty()) {
        if (auto source = replaceTargets(copies)) failed.push_back(*source);
    }
    // Removes each .part file a rename did not use, whatever the outcome.
    for (const FileCopy& copy : copies) removeFile(partialCopy(copy));
    return failed;
}

bool settleFileCopies(const std::string& folder) {
    const std::string record = (fs::path(folder) / kCopyRecord).string();
    std::ifstream in(record);
    // No record means no replacement was cut off.
    if (!in) return true;
    for (std::string line; std::getline(in, line);) {
        // A line shorter than "1 x" cannot name a target and is skipped.
        if (line.size() < 3) continue;
        // Only the target is needed: the .old and .part names follow from it.
        const FileCopy copy{{}, (fs::path(folder) / line.substr(2)).string()};
        // A target that did not exist before is removed; one that did gets its .old back. A failed
        // rename returns at once and keeps the record for the next call.
        if (line[0] == '0') {
            removeFile(copy.target);
        } else if (fileExists(earlierTarget(copy)) && !renameFile(earlierTarget(copy), copy.target)) {
            return false;
        }
        removeFile(partialCopy(copy));
    }
    in.close();
    // The folder is flushed once so the restored names last before the record goes, and again so
    // that its removal does.
    flushFolderOf(record);
    removeFile(record);
    flushFolderOf(record);
    return true;
}

namespace {

std::vector<std::string> findEntries(const std::string& folder, const std::string& pattern, bool folders) {
    std::vector<std::string> names;
    std::error_code error;
    // Iteration stops at the first error and gives the names found so far, sorted.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Both tests follow links, so a link to a folder is listed as a folder.
        const bool kind = folders ? it->is_directory(error) : it->is_regular_file(error);
        // With no flags, '*' also matches a leading dot.
        if (kind && fnmatch(pattern.c_str(), name.c_str(), 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> findFiles(const std::string& folder, const std::string& pattern) {
    return findEntries(folder, pattern, false);
}

std::vector<std::string> findFolders(const std::string& folder, const std::string& pattern) {
    return findEntries(folder, pattern, true);
}

void setCopyFaultHook(std::function<bool(const std::string&)> hook) {
    copyFault = std::move(hook);
}

std::uint64_t freeSpace(const std::string& folder) {
    // While set, the hook replaces the real query entirely.
    if (freeSpaceHook) return freeSpaceHook(folder);
    std::error_code error;
    const fs::space_info space = fs::space(folder, error);
    // available is the space open to an unprivileged writer and can be less than free.
    return error ? 0 : space.available;
}

void setFreeSpaceHook(std::function<std::uint64_t(const std::string& folder)> hook) {
    freeSpaceHook = std::move(hook);
}

void setFileStepHook(std::function<bool(FileStep step, const std::string& path)> hook) {
    stepFault = std::move(hook);
}

}  // namespace soravel
