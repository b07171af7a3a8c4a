// How texts taken from entry boxes are prepared before they are tested,
// compared or stored.
#pragma once

#include <string>
#include <string_view>

namespace soravel {

// The text without the ASCII blanks (space, tab, line breaks) and full-width
// spaces at either end.
std::string trimSpaces(std::string_view text);

}  // namespace soravel
