// The reader's settings file as the reading features use it: read once at
// start-up, written whole whenever something in it changes for good. The
// history and the favourites name entries of the books in the data folder, so
// they are kept in a file of their own there.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/main_state.h"
#include "toolkit/user_settings.h"

namespace soravel {

SettingValues& readerSettings();
void loadReaderSettings();
void saveReaderSettings();

// The history and the favourites, read from the data folder's file. The first
// time, when that file is missing, they are taken over from the settings file,
// which keeps them no longer.
SettingValues& readingLists();
void loadReadingLists();
void saveReadingLists();

// A whole number within [lowest, highest]; `fallback` for a missing or
// unreadable one, or one out of that range.
int settingNumber(const SettingValues& values, const std::string& key, int fallback, int lowest, int highest);
// A list of entries kept under `group`: group/size, then group/N/book,
// group/N/category and group/N/name, as Qt writes arrays. Only the last
// `longest` are read; entries of unknown books are left out.
std::vector<NamedEntry> entryList(const SettingValues& values, const std::string& group, int longest);
void setEntryList(SettingValues& values, const std::string& group, const std::vector<NamedEntry>& entries);
// An entry kept under `prefix`: prefix/book, prefix/category, prefix/name.
std::optional<NamedEntry> entryAt(const SettingValues& values, const std::string& prefix);
void setEntryAt(SettingValues& values, const std::string& prefix, const std::optional<NamedEntry>& entry);

}  // namespace soravel
