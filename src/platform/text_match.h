// The text comparison both searches use.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace soravel {

// True when `candidate` matches the typed `text`; equal texts always match.
// foldCase ignores letter case, foldWidth treats full-width and half-width
// forms alike. A text of ASCII letters also matches the pinyin initials or
// the full pinyin of the candidate's characters, in any of their readings.
bool textMatches(const std::string& text, const std::string& candidate, bool foldCase, bool foldWidth);

// The folding both sides of a search get: width and case folded, traditional
// characters simplified. A text that contains another does so after folding.
std::string foldForSearch(std::string_view text);
// True for a folded text of ASCII letters only, which may be pinyin.
bool isPinyinTerm(std::string_view folded);
// True when the folded letters match the pinyin of the folded text from some
// character on, as textMatches tests them.
bool pinyinMatches(std::string_view letters, std::string_view folded);

// A part of a text, in bytes.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t length = 0;
};
// Where a folded term occurs in `text` once folded, in the original text's
// bytes; with `pinyin`, a text without them gives where its characters'
// pinyin matches the term.
std::vector<TextSpan> findTerm(std::string_view foldedTerm, std::string_view text, bool pinyin);

}  // namespace soravel
