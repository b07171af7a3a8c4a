// How texts taken from entry boxes are prepared before they are tested,
// compared or stored.
#pragma once

#include <string>

namespace soravel {

// The text without its leading and trailing spaces.
std::string trimSpaces(std::string text);

}  // namespace soravel
