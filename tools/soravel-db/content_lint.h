// The content rules: what a book's source must say and how it must say it.
#pragma once

#include <string>
#include <vector>

#include "data/content_source.h"

namespace soravel {

// What the content rules find wrong with a source, one line each.
std::vector<std::string> lintContentSource(const ContentSource& source);

}  // namespace soravel
