#include "text/text_match.h"

#include <opencc/opencc.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/pinyin_table.h"

namespace soravel {

namespace {

// A value per code point, worked out on first use and kept. The Basic
// Multilingual Plane has a flat index so that the lookup in the search loop
// is two loads; values never move, so references to them stay valid.
template <typename Value>
class CodePointTable {
public:
    explicit CodePointTable(std::function<Value(UChar32)> make) : make_(std::move(make)), bmp_(0x10000, 0) {}

    const Value& operator[](UChar32 c) {
        uint32_t& slot = c < 0x10000 ? bmp_[static_cast<size_t>(c)] : others_[c];
        if (slot == 0) {
            values_.push_back(make_(c));
            slot = static_cast<uint32_t>(values_.size());
        }
        return values_[slot - 1];
    }

private:
    std::function<Value(UChar32)> make_;
    std::vector<uint32_t> bmp_;  // 0 for not yet known, else the value's position + 1
    std::unordered_map<UChar32, uint32_t> others_;
    std::deque<Value> values_;
};

using Converter = std::unique_ptr<opencc::SimpleConverter>;

Converter loadConverter(const char* config) {
    try {
        return std::make_unique<opencc::SimpleConverter>(config);
    } catch (...) {  // OpenCC's exceptions derive from nothing standard
        return nullptr;
    }
}

std::string convert(const Converter& converter, const std::string& text) {
    return converter ? converter->Convert(text) : text;
}

// A character, traditional or a variant written in Taiwan or Hong Kong, as
// the simplified one by OpenCC's tables. The converters are loaded once per
// thread: loading costs far more than a search, and the search index folds
// texts on a thread of its own. Without OpenCC's data nothing is converted.
std::string simplified(const std::string& character) {
    thread_local const struct {
        Converter traditional = loadConverter("t2s.json");
        Converter taiwan = loadConverter("tw2s.json");
        Converter hongKong = loadConverter("hk2s.json");
        Converter toTraditional = loadConverter("s2t.json");
    } converters;
    if (std::string out = convert(converters.traditional, character); out != character) return out;
    // A simplified character that Taiwan writes for another (么 for 幺, 抬
    // for 擡) stays itself, or 麼 and 么 would fold apart.
    if (convert(converters.toTraditional, character) != character) return character;
    if (std::string out = convert(converters.taiwan, character); out != character) return out;
    return convert(converters.hongKong, character);
}

std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

struct FoldedChar {
    std::string text;
    // False for a character that may combine with the one before it (accents,
    // Korean jamo): a text holding one is normalized as a whole.
    bool standsAlone = true;
};

// One way of folding texts, for one pair of option flags. Each character is
// folded on its own, so a text that contains another contains it after folding too.
class Folding {
public:
    Folding(bool foldCase, bool foldWidth)
        : foldCase_(foldCase),
          normalizer_(pickNormalizer(foldCase, foldWidth)),
          table_([this](UChar32 c) { return foldChar(c); }) {}

    void fold(std::string_view text, std::string& out) {
        out.clear();
        const auto* s = reinterpret_cast<const uint8_t*>(text.data());
        const auto length = static_cast<int32_t>(text.size());
        for (int32_t i = 0; i < length;) {
            if (s[i] < 0x80) {
                const char c = static_cast<char>(s[i++]);
                out += foldCase_ && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                continue;
            }
            UChar32 c;
            U8_NEXT(s, i, length, c);
            const FoldedChar& folded = table_[c < 0 ? 0xFFFD : c];
            if (!folded.standsAlone) return foldWhole(text, out);
            out += folded.text;
        }
    }

private:
    static const icu::Normalizer2* pickNormalizer(bool foldCase, bool foldWidth) {
        UErrorCode error = U_ZERO_ERROR;
        const icu::Normalizer2* n = nullptr;
        if (foldWidth) {
            n = foldCase ? icu::Normalizer2::getNFKCCasefoldInstance(error) : icu::Normalizer2::getNFKCInstance(error);
        }
        return U_SUCCESS(error) ? n : nullptr;
    }

    FoldedChar foldChar(UChar32 c) {
        icu::UnicodeString s(c);
        bool alone = true;
        if (normalizer_) {
            UErrorCode error = U_ZERO_ERROR;
            icu::UnicodeString normalized = normalizer_->normalize(s, error);
            if (U_SUCCESS(error)) s = normalized;
            alone = normalizer_->hasBoundaryBefore(c);
        } else if (foldCase_) {
            s.foldCase();
        }
        return {simplified(utf8(s)), alone};
    }

    // Normalizes the whole text first so that combining sequences compose,
    // then folds its characters one by one as usual.
    void foldWhole(std::string_view text, std::string& out) {
        UErrorCode error = U_ZERO_ERROR;
        const icu::UnicodeString normalized = normalizer_->normalize(
            icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), error);
        out.clear();
        for (int32_t i = 0; i < normalized.length();) {
            const UChar32 c = normalized.char32At(i);
            out += table_[c].text;
            i += U16_LENGTH(c);
        }
    }

    bool foldCase_;
    const icu::Normalizer2* normalizer_;
    CodePointTable<FoldedChar> table_;
};

// Per thread, as the converters.
Folding& folding(bool foldCase, bool foldWidth) {
    thread_local std::array<std::unique_ptr<Folding>, 4> foldings;
    auto& f = foldings[(foldCase ? 2 : 0) + (foldWidth ? 1 : 0)];
    if (!f) f = std::make_unique<Folding>(foldCase, foldWidth);
    return *f;
}

// The toneless readings of a character: every Mandarin reading of a Han
// character, the customary ones first, a letter's own lower case; nothing for
// anything else, which ends a run of pinyin.
struct CharReadings {
    std::vector<std::string_view> syllables;
    std::size_t customary = 0;  // how many of the first syllables
    // Bit n: some reading starts with 'a' + n; by Readings.
    std::array<std::uint32_t, 2> initials{};

    std::span<const std::string_view> of(Readings which) const {
        return std::span(syllables).first(which == Readings::Customary ? customary : syllables.size());
    }
};

std::uint32_t letterBit(char c) {
    return c >= 'a' && c <= 'z' ? 1u << (c - 'a') : 0;
}

CharReadings readingsOf(UChar32 c) {
    CharReadings r;
    if (c < 0x80) {
        // A letter kept in capitals (no case folding) is no typed pinyin's letter.
        static constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        if (const size_t at = kLetters.find(static_cast<char>(c)); c != 0 && at != std::string_view::npos) {
            r.syllables.push_back(kLetters.substr(at, 1));
            r.customary = 1;
        }
    } else {
        const auto table = pinyin_table::characters();
        const auto it =
            std::lower_bound(table.begin(), table.end(), static_cast<std::uint32_t>(c),
                             [](const pinyin_table::HanReadings& h, std::uint32_t code) { return h.codePoint < code; });
        if (it != table.end() && it->codePoint == static_cast<std::uint32_t>(c)) {
            for (std::uint16_t id : pinyin_table::readings().subspan(it->first, it->count)) {
                r.syllables.emplace_back(pinyin_table::syllables()[id]);
            }
            r.customary = it->customary;
        }
    }
    for (Readings which : {Readings::Customary, Readings::Every}) {
        for (std::string_view s : r.of(which)) r.initials[static_cast<size_t>(which)] |= letterBit(s[0]);
    }
    return r;
}

const CharReadings& readings(UChar32 c) {
    thread_local CodePointTable<CharReadings> table(readingsOf);
    return table[c];
}

bool onlyAsciiLetters(std::string_view text) {
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return !text.empty();
}

// Whether `letters` run through the readings of the characters from `start`
// on, one syllable or the start of one each; gives how many characters.
size_t pinyinRun(std::string_view letters, const std::vector<const CharReadings*>& chars, size_t start,
                 Readings which) {
    const auto initials = [&](size_t j) { return chars[j]->initials[static_cast<size_t>(which)]; };
    size_t k = 0;
    while (k < letters.size() && start + k < chars.size() && (initials(start + k) & letterBit(letters[k]))) ++k;
    if (k == letters.size()) return k;
    // Full pinyin: reach[m] says the first m letters are spelled by the
    // characters so far, each by one of its readings.
    std::vector<char> reach(letters.size() + 1, 0), next(letters.size() + 1, 0);
    reach[0] = 1;
    for (size_t j = start; j < chars.size() && !chars[j]->syllables.empty(); ++j) {
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        for (size_t m = 0; m < letters.size(); ++m) {
            if (!reach[m]) continue;
            const std::string_view rest = letters.substr(m);
            for (std::string_view syllable : chars[j]->of(which)) {
                if (syllable.substr(0, rest.size()) == rest) return j - start + 1;
                if (rest.substr(0, syllable.size()) == syllable) next[m + syllable.size()] = any = true;
            }
        }
        if (!any) break;
        reach.swap(next);
    }
    return 0;
}

// The first place where `letters` match the pinyin of `folded`: its first
// character and how many characters; nothing when they match nowhere.
std::optional<std::pair<size_t, size_t>> pinyinMatch(std::string_view letters, std::string_view folded,
                                                     Readings which) {
    thread_local std::vector<const CharReadings*> chars;
    chars.clear();
    const auto* s = reinterpret_cast<const uint8_t*>(folded.data());
    const auto length = static_cast<int32_t>(folded.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        chars.push_back(&readings(c < 0 ? 0xFFFD : c));
    }
    const std::uint32_t first = letterBit(letters[0]);
    for (size_t start = 0; start < chars.size(); ++start) {
        if (!(chars[start]->initials[static_cast<size_t>(which)] & first)) continue;
        if (const size_t n = pinyinRun(letters, chars, start, which)) return std::pair{start, n};
    }
    return std::nullopt;
}

}  // namespace

bool textMatches(const std::string& text, const std::string& candidate, bool foldCase, bool foldWidth, Readings which) {
    if (text == candidate) return true;
    Folding& f = folding(foldCase, foldWidth);
    // A search compares one text with every record: its folding is kept.
    thread_local struct {
        std::string text;
        Folding* folding = nullptr;
        std::string folded;
        bool letters = false;
    } typed;
    if (typed.folding != &f || typed.text != text) {
        typed.text = text;
        typed.folding = &f;
        f.fold(text, typed.folded);
        typed.letters = onlyAsciiLetters(typed.folded);
    }
    // A text that folds to nothing (format characters only) matches nothing.
    if (typed.folded.empty()) return false;
    thread_local std::string folded;
    f.fold(candidate, folded);
    if (folded.find(typed.folded) != std::string::npos) return true;
    return typed.letters && pinyinMatch(typed.folded, folded, which).has_value();
}

std::string foldForSearch(std::string_view text) {
    std::string out;
    folding(true, true).fold(text, out);
    return out;
}

void forEachSearchToken(std::string_view folded, const std::function<void(std::string_view, bool)>& take) {
    const auto* s = reinterpret_cast<const uint8_t*>(folded.data());
    const auto length = static_cast<int32_t>(folded.size());
    int32_t previous = -1;  // the start of the word character before, or -1
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        const bool word = c >= 0 && (c < 0x80 ? std::isalnum(c) != 0 : u_isalnum(c) != 0);
        if (previous >= 0) {
            const int32_t end = word ? i : start;
            take(folded.substr(static_cast<size_t>(previous), static_cast<size_t>(end - previous)), !word);
        }
        previous = word ? start : -1;
    }
    if (previous >= 0) take(folded.substr(static_cast<size_t>(previous)), true);
}

bool isPinyinTerm(std::string_view folded) {
    return onlyAsciiLetters(folded);
}

bool pinyinMatches(std::string_view letters, std::string_view folded, Readings which) {
    return !letters.empty() && pinyinMatch(letters, folded, which).has_value();
}

std::vector<TextSpan> findTerm(std::string_view foldedTerm, std::string_view text, bool pinyin) {
    std::vector<TextSpan> spans;
    if (foldedTerm.empty()) return spans;
    // The folded text, with the original span of the character behind each
    // folded byte, and the folded offset of each character.
    std::string folded;
    std::vector<std::pair<size_t, size_t>> origin;
    std::vector<size_t> charStarts;
    Folding& f = folding(true, true);
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    std::string one;
    for (int32_t i = 0; i < length;) {
        const int32_t begin = i;
        UChar32 c;
        U8_NEXT(s, i, length, c);
        f.fold(text.substr(static_cast<size_t>(begin), static_cast<size_t>(i - begin)), one);
        for (int32_t k = 0; k < static_cast<int32_t>(one.size());) {
            charStarts.push_back(folded.size());
            U8_FWD_1(reinterpret_cast<const uint8_t*>(one.data()), k, static_cast<int32_t>(one.size()));
        }
        folded += one;
        origin.resize(folded.size(), {static_cast<size_t>(begin), static_cast<size_t>(i)});
    }
    const auto span = [&](size_t from, size_t to) {  // folded bytes [from, to)
        spans.push_back({origin[from].first, origin[to - 1].second - origin[from].first});
    };
    for (size_t at = folded.find(foldedTerm); at != std::string::npos;
         at = folded.find(foldedTerm, at + foldedTerm.size())) {
        span(at, at + foldedTerm.size());
    }
    if (spans.empty() && pinyin && isPinyinTerm(foldedTerm)) {
        // The customary readings mark the characters they spell, if any do.
        auto match = pinyinMatch(foldedTerm, folded, Readings::Customary);
        if (!match) match = pinyinMatch(foldedTerm, folded, Readings::Every);
        if (match) {
            const size_t from = charStarts[match->first];
            const size_t last = match->first + match->second;
            span(from, last < charStarts.size() ? charStarts[last] : folded.size());
        }
    }
    return spans;
}

}  // namespace soravel
