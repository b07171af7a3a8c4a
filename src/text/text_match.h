// The text comparison every search uses: folding of width, case and
// traditional characters, and matching by pinyin. Every function here may run
// on any thread; what they keep between calls is each thread's own.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace soravel {

// The readings of a Han character that typed pinyin may spell: the customary
// ones (Unihan's kMandarin and kHanyuPinlu), or every one a dictionary gives.
// A search tries the customary ones first, so that 白 in 大白菜 does not
// answer "bocai" as bó while 菠菜 is there.
enum class Readings { Customary, Every };

// True when `candidate` matches the typed `text`; equal texts always match.
// foldCase ignores letter case, foldWidth treats full-width and half-width
// forms alike. A text of ASCII letters also matches the pinyin initials or
// the full pinyin of the candidate's characters, in the readings chosen.
bool textMatches(const std::string& text, const std::string& candidate, bool foldCase, bool foldWidth,
                 Readings which = Readings::Every);

// The folding both sides of a search get: width and case folded, traditional
// characters and their Taiwan and Hong Kong variants simplified (OpenCC's
// t2s, tw2s and hk2s tables). A text that contains another does so after folding.
std::string foldForSearch(std::string_view text);
// Calls `take` with each pair of neighbouring word characters (letters, digits,
// Han characters) of a folded text and with the last character of each run of
// them; `single` says which it is. A text holding a term holds each of the
// term's pairs, and each single character of it as the start of a token.
void forEachSearchToken(std::string_view folded, const std::function<void(std::string_view, bool single)>& take);
// True for a folded text of ASCII letters only, which may be pinyin.
bool isPinyinTerm(std::string_view folded);
// True when the folded letters match the pinyin of the folded text from some
// character on, as textMatches tests them.
bool pinyinMatches(std::string_view letters, std::string_view folded, Readings which);

// A part of a text, in bytes.
struct TextSpan {
    std::size_t begin = 0;
    std::size_t length = 0;
};
// Where a folded term occurs in `text` once folded, in the original text's
// bytes; with `pinyin`, a text without them gives where its characters'
// pinyin matches the term, by customary readings where they do.
std::vector<TextSpan> findTerm(std::string_view foldedTerm, std::string_view text, bool pinyin);

}  // namespace soravel
