/*
 * Works on the personal book and on record lists whose first two columns are category and name.
 * PersonalBookScope builds its store context first and then opens the book inside it. Its
 * destructor closes the book only when that open succeeded, and it does so before the context goes
 * away. rewriteRecords turns the current database into a wanted list with as few writes as it can.
 */
#include "data/personal_book.h"

#include <algorithm>

#include "data/catalogue.h"

namespace soravel {

namespace {

// A store context of no window: the personal book opened here leaves every
// window's current database alone.
constexpr const char* kPersonalBookContext = "personal-book";

}  // namespace

PersonalBookScope::PersonalBookScope() : context_(kPersonalBookContext) {
    const BookInfo& personal = bookInfo(Book::Personal);
    open_ = openDatabase(personal.alias, personal.access());
}

PersonalBookScope::~PersonalBookScope() {
    // Stays open while a window still works on it.
    if (open_) closeDatabase();
}

// Example: current A B C D and desired A X C give first = 1. Record 2 is overwritten with X,
// record 3 is skipped as equal, and record 4 goes through deleteRecords before purgeDeleted runs.
// goToRecord counts from 1, hence i + 1.
bool rewriteRecords(const Records& current, const Records& desired) {
    size_t first = 0;
    while (first < current.size() && first < desired.size() && current[first] == desired[first]) ++first;
    for (size_t i = first; i < desired.size(); ++i) {
        if (i < current.size()) {
            if (current[i] == desired[i]) continue;
            goToRecord(static_cast<int>(i + 1));
            if (!writeRecord(desired[i])) return false;
        } else if (!appendRecord(desired[i])) {
            return false;
        }
    }
    // Nothing to delete, so purgeDeleted is not reached.
    if (current.size() <= desired.size()) return true;
    for (size_t i = desired.size(); i < current.size(); ++i) {
        goToRecord(static_cast<int>(i + 1));
        deleteRecords();
    }
    purgeDeleted();  // a failure here fails the transaction around it
    return true;
}

// Searching from the end means categories A, B, A give 3, which is after the second run of A.
size_t placeForCategory(const Records& records, const std::string& category) {
    for (size_t i = records.size(); i > 0; --i) {
        if (records[i - 1][0] == category) return i;
    }
    return records.size();
}

// These helpers read columns 0 and 1 unchecked, so every record needs at least two.
bool hasCategory(const Records& records, const std::string& category) {
    return std::any_of(records.begin(), records.end(), [&](const auto& record) { return record[0] == category; });
}

bool hasEntry(const Records& records, const std::string& category, const std::string& name) {
    return std::any_of(records.begin(), records.end(),
                       [&](const auto& record) { return record[0] == category && record[1] == name; });
}

int countEntries(const Records& records) {
    return static_cast<int>(std::count_if(records.begin(), records.end(), [](const auto& r) { return !r[1].empty(); }));
}

}  // namespace soravel
