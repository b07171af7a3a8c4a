// The text comparison both searches use.
#pragma once

#include <string>

namespace soravel {

// True when `candidate` matches the typed `text`; equal texts always match.
// foldCase ignores letter case, foldWidth treats full-width and half-width
// forms alike.
bool textMatches(const std::string& text, const std::string& candidate, bool foldCase, bool foldWidth);

}  // namespace soravel
