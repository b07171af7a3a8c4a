/*
 * Trims ASCII blanks and UTF-8 full-width spaces from both ends of a text, narrowing a view and
 * copying only the result.
 */
#include "data/text_rules.h"

namespace soravel {

namespace {

constexpr std::string_view kFullWidthSpace = "\xE3\x80\x80";  // U+3000 in UTF-8

bool isAsciiBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string trimSpaces(std::string_view text) {
    // Each pass drops one ASCII blank or one three-byte U+3000 from the front, so a space, a
    // full-width space and a tab in a row all go; spaces inside the text stay, and an all-blank
    // text ends empty.
    while (true) {
        if (!text.empty() && isAsciiBlank(text.front())) {
            text.remove_prefix(1);
        } else if (text.starts_with(kFullWidthSpace)) {
            text.remove_prefix(kFullWidthSpace.size());
        } else {
            break;
        }
    }
    while (true) {
        if (!text.empty() && isAsciiBlank(text.back())) {
            text.remove_suffix(1);
        } else if (text.ends_with(kFullWidthSpace)) {
            text.remove_suffix(kFullWidthSpace.size());
        } else {
            break;
        }
    }
    return std::string(text);
}

}  // namespace soravel
