// The databases the program knows, their record layouts and the names shown
// for them.
#pragma once

#include <string>
#include <vector>

#include "platform/record_store.h"

namespace soravel {

enum class Layout { Therapy, Food, Incompatibility };

struct DatabaseKind {
    std::string alias;        // file name without extension
    std::string displayName;  // shown in the search bar; empty for "xksj"
    Layout layout;
};

// "data", "swsj", "slys", "wdsj", "xksj", in this order.
const std::vector<DatabaseKind>& databaseKinds();
const DatabaseKind* findDatabaseKind(const std::string& alias);
// The files of the databases that come with the program, every one but the
// personal database: NAME.edb, and NAME.edt where the layout has long texts.
std::vector<std::string> suppliedDatabaseFiles();

// The field list a database of the layout is created with; the personal
// database's is the therapy list.
std::vector<FieldDescription> layoutFields(Layout layout);

// The keys of the human-written content sources, in field order.
std::vector<std::string> layoutKeys(Layout layout);

}  // namespace soravel
