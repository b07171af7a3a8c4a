// Reading the settings file: "[section]" lines followed by "key=value" lines.
#pragma once

#include <string>

namespace soravel {

// The value of `key` in `section` of the file, in UTF-8; empty text when the
// file, the section or the key is missing. The file is read as UTF-8, or as
// GBK when it is not valid UTF-8. Names and values are trimmed of spaces and
// tabs, names compare without regard to ASCII letter case, lines starting
// with ";" are comments, and the first matching key counts. A file that is
// neither encoding, holds NUL bytes or is larger than 64 KiB has no keys.
std::string readIniItem(const std::string& file, const std::string& section, const std::string& key);

}  // namespace soravel
