// A fresh temporary directory that becomes the current directory for one test
// and is removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace soravel::testing {

// Works through RAII: the constructor switches into the new directory, and the destructor switches
// back and deletes it.
class TestDirectory {
public:
    TestDirectory() {
        std::string pattern = (std::filesystem::temp_directory_path() / "soravel-test-XXXXXX").string();
        // mkdtemp overwrites the trailing XXXXXX in place, which is why the pattern is a writable
        // std::string.
        path_ = mkdtemp(pattern.data());
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TestDirectory() {
        // Switches back before deleting, so the directory is no longer current when it is removed.
        std::filesystem::current_path(previous_);
        std::error_code error;
        // Restores owner permissions first, so a test that made the directory unreadable or
        // unwritable can still have it removed. The error_code overloads keep the destructor from
        // throwing.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// Reads the whole file byte for byte; for a missing file the stream reads nothing and the result
// is empty.
inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace soravel::testing
