// The reader's settings file as the reading features use it: read once at
// start-up, written whole whenever something in it changes for good.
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

// A whole number from the settings within [lowest, highest]; `fallback` for a
// missing or unreadable one.
int settingNumber(const std::string& key, int fallback, int lowest, int highest);
// A list of entries kept under `group`: group/size, then group/N/book,
// group/N/category and group/N/name, as Qt writes arrays. Entries of unknown
// books are left out.
std::vector<NamedEntry> entryList(const std::string& group);
void setEntryList(const std::string& group, const std::vector<NamedEntry>& entries);
// An entry kept under `prefix`: prefix/book, prefix/category, prefix/name.
std::optional<NamedEntry> entryAt(const std::string& prefix);
void setEntryAt(const std::string& prefix, const std::optional<NamedEntry>& entry);

}  // namespace soravel
