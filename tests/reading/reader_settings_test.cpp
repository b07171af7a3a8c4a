// Lists of entries as the settings keep them: only the newest are read of a
// list too long, and a size that cannot be meant reads as none.
#include "reading/reader_settings.h"

#include <gtest/gtest.h>

namespace soravel {
namespace {

SettingValues listOf(int entries, const std::string& size) {
    SettingValues values{{"history/size", size}};
    for (int i = 1; i <= entries; ++i) {
        setEntryAt(values, "history/" + std::to_string(i), NamedEntry{Book::General, "感冒", std::to_string(i)});
    }
    return values;
}

TEST(EntryList, ReadsTheNewestWithinItsLengthAndNoneOfASizeOutOfRange) {
    struct Case {
        const char* name;
        SettingValues values;
        std::vector<std::string> names;  // of the entries read
    };
    std::vector<std::string> newest;
    for (int i = 51; i <= 150; ++i) newest.push_back(std::to_string(i));
    const std::vector<Case> cases = {
        {"within the length", listOf(3, "3"), {"1", "2", "3"}},
        {"beyond the length", listOf(150, "150"), newest},
        {"a size beyond the entries", listOf(2, "1000000"), {"1", "2"}},
        {"a negative size", listOf(2, "-3"), {}},
        {"a size that is no number", listOf(2, "lots"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (const NamedEntry& entry : entryList(c.values, "history", 100)) names.push_back(entry.name);

        EXPECT_EQ(names, c.names);
    }
}

}  // namespace
}  // namespace soravel
