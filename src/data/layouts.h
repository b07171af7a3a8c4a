// The four record layouts: their fields and the keys of their content sources.
#pragma once

#include <string>
#include <vector>

#include "store/record_store.h"

namespace soravel {

enum class Layout { Therapy, Food, Incompatibility, Facts };

// The field list a database of the layout is created with; the personal
// database's is the therapy list.
std::vector<FieldDescription> layoutFields(Layout layout);

// The keys of the human-written content sources, in field order; none for
// the facts, whose sources have a form of their own (data/facts.h).
std::vector<std::string> layoutKeys(Layout layout);

}  // namespace soravel
