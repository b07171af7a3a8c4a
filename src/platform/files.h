// Files and folders as the program uses them; relative paths resolve against
// the current directory.
#pragma once

#include <cstdint>
#include <string>

namespace soravel {

bool fileExists(const std::string& path);
// The size in bytes; 0 for a missing file.
std::uint64_t fileSize(const std::string& path);

}  // namespace soravel
