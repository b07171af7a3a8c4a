#include "reading/reader_settings.h"

#include <charconv>

namespace soravel {

SettingValues& readerSettings() {
    static SettingValues values;
    return values;
}

void loadReaderSettings() {
    readerSettings() = readUserSettings();
}

void saveReaderSettings() {
    writeUserSettings(readerSettings());
}

int settingNumber(const std::string& key, int fallback, int lowest, int highest) {
    const auto it = readerSettings().find(key);
    if (it == readerSettings().end()) return fallback;
    const std::string& text = it->second;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest) return fallback;
    return value;
}

std::optional<NamedEntry> entryAt(const std::string& prefix) {
    const SettingValues& values = readerSettings();
    const auto book = values.find(prefix + "/book");
    const auto category = values.find(prefix + "/category");
    const auto name = values.find(prefix + "/name");
    if (book == values.end() || category == values.end() || name == values.end() || name->second.empty()) {
        return std::nullopt;
    }
    // Only the sidebar's books show entries.
    const BookInfo* info = findBook(book->second);
    if (!info || !*info->sidebarButton) return std::nullopt;
    return NamedEntry{info->book, category->second, name->second};
}

void setEntryAt(const std::string& prefix, const std::optional<NamedEntry>& entry) {
    SettingValues& values = readerSettings();
    for (const char* part : {"/book", "/category", "/name"}) values.erase(prefix + part);
    if (!entry) return;
    values[prefix + "/book"] = std::string(bookInfo(entry->book).alias);
    values[prefix + "/category"] = entry->category;
    values[prefix + "/name"] = entry->name;
}

std::vector<NamedEntry> entryList(const std::string& group) {
    std::vector<NamedEntry> entries;
    const int size = settingNumber(group + "/size", 0, 0, 100000);
    for (int i = 1; i <= size; ++i) {
        if (auto entry = entryAt(group + "/" + std::to_string(i))) entries.push_back(*entry);
    }
    return entries;
}

void setEntryList(const std::string& group, const std::vector<NamedEntry>& entries) {
    SettingValues& values = readerSettings();
    std::erase_if(values, [&](const auto& value) { return value.first.rfind(group + "/", 0) == 0; });
    values[group + "/size"] = std::to_string(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) setEntryAt(group + "/" + std::to_string(i + 1), entries[i]);
}

}  // namespace soravel
