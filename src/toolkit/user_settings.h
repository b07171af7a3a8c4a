// The reader's own settings: one file in Qt's INI format in the user's
// configuration folder ($XDG_CONFIG_HOME/soravel/soravel.ini), apart from
// slxt.ini, which belongs to the supplied content.
#pragma once

#include <map>
#include <string>

namespace soravel {

// Texts by "group/key".
using SettingValues = std::map<std::string, std::string>;

std::string userSettingsFile();
// The file's values; none for a file that is missing, unreadable or not in
// the format.
SettingValues readUserSettings();
// Replaces the file with these values at once. A file or folder that cannot
// be written keeps what it had, and nobody is told.
void writeUserSettings(const SettingValues& values);

}  // namespace soravel
