// Names for parameterised tests: GoogleTest accepts only letters, digits and
// underscores, so every other character of a case's description becomes '_'.
#pragma once

#include <cctype>
#include <string>

namespace soravel::testing {

inline std::string testName(std::string description) {
    for (char& c : description) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return description;
}

}  // namespace soravel::testing
