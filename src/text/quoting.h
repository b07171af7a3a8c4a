// Texts as the driver and the record dumps write them; any thread.
#pragma once

#include <string>

namespace soravel {

// A text in double quotes with \\, \", \n, \r and \t escaped: how records are
// printed and how the scenario driver writes texts.
std::string quoted(const std::string& text);

}  // namespace soravel
