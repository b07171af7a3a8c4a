// The reader's own files in Qt's INI format: the settings in the user's
// configuration folder ($XDG_CONFIG_HOME/soravel/soravel.ini), apart from
// slxt.ini, which belongs to the supplied content, and whatever the program
// keeps beside the books in the same format.
#pragma once

#include <map>
#include <string>

namespace soravel {

// Texts by "group/key".
using SettingValues = std::map<std::string, std::string>;

std::string userSettingsFile();
// The file's values; none for a file that is missing, unreadable or not in
// the format.
SettingValues readSettingsFile(const std::string& path);
// Replaces the file with these values at once, making its folder. A file or
// folder that cannot be written keeps what it had; gives whether it was written.
bool writeSettingsFile(const std::string& path, const SettingValues& values);

}  // namespace soravel
