/*
 * Checks, sizes and replaces files through std::filesystem, reporting failures by return value
 * rather than by exception.
 */
#include "platform/files.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace soravel {

bool fileExists(const std::string& path) {
    std::error_code error;
    // A directory, a missing path or a lookup error all give false.
    return fs::is_regular_file(path, error);
}

std::uint64_t fileSize(const std::string& path) {
    std::error_code error;
    const auto size = fs::file_size(path, error);
    return error ? 0 : size;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::error_code error;
    if (path.empty() || fs::is_directory(path, error)) return false;
    const std::string temporary = path + ".new-" + std::to_string(std::random_device{}());
    bool written;
    {
        // The stream closes at the end of this block, before the rename moves the file.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        written = out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
    }
    if (written) fs::rename(temporary, path, error);
    // After a failed write or rename the temporary file is removed and the target is left
    // untouched.
    if (!written || error) {
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace soravel
