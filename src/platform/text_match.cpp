#include "platform/text_match.h"

#include <unicode/normalizer2.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/uscript.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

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

std::unique_ptr<icu::Transliterator> makeTransliterator(const char* id) {
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> t(
        icu::Transliterator::createInstance(icu::UnicodeString::fromUTF8(id), UTRANS_FORWARD, error));
    return U_SUCCESS(error) ? std::move(t) : nullptr;
}

// Built once: loading a transliterator's rules costs far more than a search.
// Without ICU's data the texts are simply not converted.
icu::Transliterator* simplifier() {
    static const auto t = makeTransliterator("Traditional-Simplified");
    return t.get();
}

icu::Transliterator* romanizer() {
    static const auto t = makeTransliterator("Han-Latin; Latin-ASCII");
    return t.get();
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
        if (icu::Transliterator* t = simplifier()) t->transliterate(s);
        return {utf8(s), alone};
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

Folding& folding(bool foldCase, bool foldWidth) {
    static std::array<std::unique_ptr<Folding>, 4> foldings;
    auto& f = foldings[(foldCase ? 2 : 0) + (foldWidth ? 1 : 0)];
    if (!f) f = std::make_unique<Folding>(foldCase, foldWidth);
    return *f;
}

// The toneless pinyin of a Han character in ASCII letters; a letter stands for
// itself; anything else has none and ends a run of pinyin.
std::string pinyinOf(UChar32 c) {
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? std::string(1, static_cast<char>(c)) : std::string();
    UErrorCode error = U_ZERO_ERROR;
    icu::Transliterator* t = romanizer();
    if (!t || uscript_getScript(c, &error) != USCRIPT_HAN || U_FAILURE(error)) return {};
    icu::UnicodeString s(c);
    t->transliterate(s);
    std::string latin = utf8(s.foldCase());
    for (char letter : latin) {
        if (letter < 'a' || letter > 'z') return {};
    }
    return latin;
}

const std::string& pinyin(UChar32 c) {
    static CodePointTable<std::string> table(pinyinOf);
    return table[c];
}

bool onlyAsciiLetters(std::string_view text) {
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    }
    return !text.empty();
}

// True when `letters` is, from some character of `folded` on, a prefix of the
// characters' pinyin initials or of their full pinyin run together.
bool pinyinMatches(std::string_view letters, std::string_view folded) {
    static std::vector<const std::string*> syllables;
    syllables.clear();
    const auto* s = reinterpret_cast<const uint8_t*>(folded.data());
    const auto length = static_cast<int32_t>(folded.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(s, i, length, c);
        syllables.push_back(&pinyin(c < 0 ? 0xFFFD : c));
    }
    const size_t n = syllables.size();
    for (size_t start = 0; start < n; ++start) {
        if (syllables[start]->empty() || (*syllables[start])[0] != letters[0]) continue;
        size_t k = 0;
        while (k < letters.size() && start + k < n && !syllables[start + k]->empty() &&
               (*syllables[start + k])[0] == letters[k]) {
            ++k;
        }
        if (k == letters.size()) return true;
        size_t matched = 0;
        for (size_t j = start; j < n && !syllables[j]->empty(); ++j) {
            const std::string_view syllable = *syllables[j];
            const std::string_view rest = letters.substr(matched);
            if (rest.substr(0, syllable.size()) != syllable.substr(0, rest.size())) break;
            matched += std::min(syllable.size(), rest.size());
            if (matched == letters.size()) return true;
        }
    }
    return false;
}

}  // namespace

bool textMatches(const std::string& text, const std::string& candidate, bool foldCase, bool foldWidth) {
    if (text == candidate) return true;
    Folding& f = folding(foldCase, foldWidth);
    // A search compares one text with every record: its folding is kept.
    static struct {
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
    static std::string folded;
    f.fold(candidate, folded);
    if (folded.find(typed.folded) != std::string::npos) return true;
    return typed.letters && pinyinMatches(typed.folded, folded);
}

}  // namespace soravel
