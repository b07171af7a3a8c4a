// The personal book as a whole: reached from any window's handler, and read
// and written as a list of records.
#pragma once

#include <string>
#include <vector>

#include "store/record_store.h"

namespace soravel {

using Records = std::vector<std::vector<std::string>>;

// Makes the personal book current while it lives, whichever book the main
// window shows; the window's own database is current again afterwards.
class PersonalBookScope {
public:
    PersonalBookScope();
    ~PersonalBookScope();
    PersonalBookScope(const PersonalBookScope&) = delete;
    PersonalBookScope& operator=(const PersonalBookScope&) = delete;
    bool isOpen() const { return open_; }

private:
    ScopedStoreContext context_;
    bool open_;
};

// Writes `desired` over the current database, whose records are `current`,
// rewriting only the records from the first that differs on.
bool rewriteRecords(const Records& current, const Records& desired);

// Where a new entry of `category` goes: right after the last record of that
// category's last run, so it joins its group; at the end for a new category.
// A 0-based index into `records`.
size_t placeForCategory(const Records& records, const std::string& category);
bool hasCategory(const Records& records, const std::string& category);
// Whether a record has the category and the name.
bool hasEntry(const Records& records, const std::string& category, const std::string& name);
// The records with a name: the entries the tree shows under their categories.
int countEntries(const Records& records);

}  // namespace soravel
