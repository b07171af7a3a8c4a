/*
 * Holds two shared key-value stores: the reader's settings from the user settings file, and the
 * reading lists kept in reading.ini. When reading.ini yields nothing and the reader settings hold
 * history or favourites keys, those keys are moved across. A single entry is stored as three keys
 * under a prefix (book, category, name). A list is stored as a size plus entries numbered from 1.
 * Numbers are parsed strictly and fall back to a given default.
 */
#include "reading/reader_settings.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace soravel {

namespace {

const char* const kReadingListsFile = "reading.ini";
// The trailing slash keeps a key such as "historyX" from counting as a list key.
const char* const kListGroups[] = {"history/", "favourites/"};

bool inList(const std::string& key) {
    for (const char* group : kListGroups) {
        // rfind from position 0 is a prefix test.
        if (key.rfind(group, 0) == 0) return true;
    }
    return false;
}

}  // namespace

SettingValues& readerSettings() {
    // A function-local static gives one map shared by every caller, made on first use.
    static SettingValues values;
    return values;
}

void loadReaderSettings() {
    readerSettings() = readSettingsFile(userSettingsFile());
}

void saveReaderSettings() {
    writeSettingsFile(userSettingsFile(), readerSettings());
}

SettingValues& readingLists() {
    static SettingValues values;
    return values;
}

void loadReadingLists() {
    readingLists() = readSettingsFile(kReadingListsFile);
    SettingValues& settings = readerSettings();
    if (!readingLists().empty() ||
        std::none_of(settings.begin(), settings.end(), [](const auto& value) { return inList(value.first); })) {
        return;
    }
    for (const auto& [key, value] : settings) {
        if (inList(key)) readingLists()[key] = value;
    }
    // Keys leave the reader settings only after the new file was written, so a failed write loses
    // nothing.
    if (!writeSettingsFile(kReadingListsFile, readingLists())) return;
    std::erase_if(settings, [](const auto& value) { return inList(value.first); });
    saveReaderSettings();
}

void saveReadingLists() {
    writeSettingsFile(kReadingListsFile, readingLists());
}

int settingNumber(const SettingValues& values, const std::string& key, int fallback, int lowest, int highest) {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    const std::string& text = it->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Falls back on a parse error, trailing text such as "12a", or a value out of range: "-3" with
    // lowest 0 gives the fallback.
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) return fallback;
    return value;
}

std::optional<NamedEntry> entryAt(const SettingValues& values, const std::string& prefix) {
    const auto book = values.find(prefix + "/book");
    const auto category = values.find(prefix + "/category");
    const auto name = values.find(prefix + "/name");
    // An empty name rejects the entry, while an empty category is allowed.
    if (book == values.end() || category == values.end() || name == values.end() || name->second.empty()) {
        return std::nullopt;
    }
    // Only the sidebar's books show entries.
    const BookInfo* info = findBook(book->second);
    if (!info || !*info->sidebarButton) return std::nullopt;
    return NamedEntry{info->book, category->second, name->second};
}

void setEntryAt(SettingValues& values, const std::string& prefix, const std::optional<NamedEntry>& entry) {
    // Old keys are erased first, so an empty entry leaves none behind.
    for (const char* part : {"/book", "/category", "/name"}) values.erase(prefix + part);
    if (!entry) return;
    // The book is stored by its alias, which entryAt turns back into a book through findBook.
    values[prefix + "/book"] = std::string(bookInfo(entry->book).alias);
    values[prefix + "/category"] = entry->category;
    values[prefix + "/name"] = entry->name;
}

std::vector<NamedEntry> entryList(const SettingValues& values, const std::string& group, int longest) {
    std::vector<NamedEntry> entries;
    // Each entry takes three values: a larger size cannot be meant.
    const int size =
        std::min(settingNumber(values, group + "/size", 0, 0, INT_MAX), static_cast<int>(values.size() / 3));
    // Only the newest `longest` are read: with size 120 and longest 100, i runs from 21 to 120.
    // Invalid entries are skipped, so fewer may come back.
    for (int i = std::max(1, size - longest + 1); i <= size; ++i) {
        if (auto entry = entryAt(values, group + "/" + std::to_string(i))) entries.push_back(*entry);
    }
    return entries;
}

void setEntryList(SettingValues& values, const std::string& group, const std::vector<NamedEntry>& entries) {
    // Erases everything under the group, including numbered keys beyond the new length.
    std::erase_if(values, [&](const auto& value) { return value.first.rfind(group + "/", 0) == 0; });
    values[group + "/size"] = std::to_string(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) setEntryAt(values, group + "/" + std::to_string(i + 1), entries[i]);
}

}  // namespace soravel
