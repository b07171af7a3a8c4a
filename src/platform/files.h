// Files and folders as the program uses them; relative paths resolve against
// the current directory.
#pragma once

#include <cstdint>
#include <string>

namespace soravel {

bool fileExists(const std::string& path);
// The size in bytes; 0 for a missing file.
std::uint64_t fileSize(const std::string& path);
// Writes the bytes to a temporary file beside `path`, then renames it into
// place, so a failed write leaves an existing file as it was.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace soravel
