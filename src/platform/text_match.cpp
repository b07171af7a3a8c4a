#include "platform/text_match.h"

namespace soravel {

bool textMatches(const std::string& text, const std::string& candidate, bool, bool) {
    return text == candidate || candidate.find(text) != std::string::npos;
}

}  // namespace soravel
