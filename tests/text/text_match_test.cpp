/*
 * Tests textMatches, which decides whether typed text occurs in a candidate. One table switches
 * case and width folding per row; a second table compares matching by customary readings alone
 * with matching by every reading. Each parameter prints as its `what`, so GoogleTest output names
 * the row, and the assertion message also quotes both texts. A last test calls textMatches several
 * times in a row to show that one text's result does not carry over to the next.
 */
#include "text/text_match.h"

#include <gtest/gtest.h>

namespace soravel {
namespace {

struct MatchCase {
    const char* what;
    const char* text;
    const char* candidate;
    bool matches;
    // Both folds default to on, so most rows give only four fields. Rows that end in false, false
    // check matching with no folding.
    bool foldCase = true;
    bool foldWidth = true;
};

// Found by argument-dependent lookup, so GoogleTest prints the description instead of the struct's
// bytes.
void PrintTo(const MatchCase& c, std::ostream* out) {
    *out << c.what;
}

class TextMatchTest : public ::testing::TestWithParam<MatchCase> {};

TEST_P(TextMatchTest, AnswersAsTheTableSays) {
    const MatchCase& c = GetParam();
    // On failure, prints the description and both texts, so a wrong row is found without counting
    // rows.
    EXPECT_EQ(textMatches(c.text, c.candidate, c.foldCase, c.foldWidth), c.matches)
        << c.what << ": \"" << c.text << "\" in \"" << c.candidate << "\"";
}

// Several rows come in pairs that differ only in a fold flag. For example, "vitamin" in "Vitamin
// C" matches with case folding but not without it. Rows expecting false cover letters that spell
// no reading, initials out of order or with a gap, text longer than the candidate, digits, an
// empty candidate, and text that folds to nothing.
const MatchCase kCases[] = {
    {"equal texts", "感冒", "感冒", true},
    {"equal texts without folding", "Ａb", "Ａb", true, false, false},
    {"equal texts that fold to nothing", "\u200b", "\u200b", true},
    {"substring", "冒发", "感冒发烧", true},
    {"substring at the end", "发烧", "感冒发烧", true},
    {"full-width letters and digits", "ＶＣ１０", "维生素vc10片", true},
    {"half-width text, full-width candidate", "c10", "维生素Ｃ１０片", true},
    {"full-width kept apart without width folding", "ＶＣ", "VC", false, true, false},
    {"case", "vitamin", "Vitamin C", true},
    {"case kept apart without case folding", "vitamin", "Vitamin C", false, false, true},
    {"composed and decomposed accents", "café", "cafe\u0301 au lait", true},
    {"traditional text, simplified candidate", "感冒發燒", "风寒感冒发烧", true},
    {"simplified text, traditional candidate", "姜汤", "生薑湯", true},
    {"a variant Taiwan writes", "沙参", "沙蔘玉竹瘦肉湯", true},
    {"a variant of a traditional character", "挂面", "掛麪", true},
    {"another variant", "莼菜", "蓴菜", true},
    {"a variant in a herb's name", "白术", "白朮", true},
    {"a variant Hong Kong writes", "粽子", "糭子", true},
    {"a simplified character Taiwan writes for another", "什麼", "什么", true},
    {"another such character", "擡头", "抬头", true},
    {"traditional without other folding", "發燒", "发烧", true, false, false},
    {"pinyin initials", "gm", "感冒发烧", true},
    {"pinyin initials from a later character", "fs", "感冒发烧", true},
    {"pinyin initials across the whole text", "gmfs", "感冒发烧", true},
    {"pinyin initials in capitals", "GM", "感冒发烧", true},
    {"pinyin initials in full-width letters", "ｆｓ", "感冒发烧", true},
    {"full pinyin, part of a syllable", "ganm", "感冒发烧", true},
    {"full pinyin", "ganmao", "感冒发烧", true},
    {"full pinyin from a later character", "fashao", "感冒发烧", true},
    {"full pinyin of a traditional candidate", "fashao", "發燒", true},
    {"one initial", "s", "发烧", true},
    {"mixed Han and ASCII text", "维生素c", "维生素C片", true},
    {"initials over Han and letters", "wssc", "维生素C", true},
    {"initials over letters and Han", "vcyq", "VC银翘片", true},
    {"full pinyin running into a letter", "suc", "维生素C", true},
    {"initials of a second reading", "ks", "咳嗽", true},
    {"full pinyin of a second reading", "kesou", "止咳嗽", true},
    {"initials of a reading only some dictionaries give", "rs", "人参", true},
    {"full pinyin of that reading", "renshen", "人参粥", true},
    {"the common reading still", "dangcan", "党参", true},
    {"ü typed as v", "lvdou", "绿豆", true},
    {"ü typed as u", "ludou", "绿豆", true},
    {"letters no reading spells", "kesa", "咳嗽", false},
    {"unrelated text", "咳嗽", "感冒发烧", false},
    {"longer than the candidate", "感冒发烧药", "感冒发烧", false},
    {"initials out of order", "fsgm", "感冒发烧", false},
    {"initials with a gap", "gf", "感冒发烧", false},
    {"pinyin beyond the candidate's end", "ganmaox", "感冒", false},
    {"inside a syllable", "anm", "感冒", false},
    {"letters that are no pinyin of the candidate", "xyz", "感冒发烧", false},
    {"digits are no pinyin", "gm1", "感冒发烧", false},
    {"empty candidate", "gm", "", false},
    {"text that folds to nothing", "\u200b", "感冒", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, TextMatchTest, ::testing::ValuesIn(kCases));

// Typed pinyin by the customary readings alone, and by every reading.
struct ReadingCase {
    const char* what;
    const char* text;
    const char* candidate;
    // Expected with Readings::Customary; byEvery is expected with Readings::Every.
    bool byCustomary;
    bool byEvery;
};

void PrintTo(const ReadingCase& c, std::ostream* out) {
    *out << c.what;
}

class ReadingsTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(ReadingsTest, MatchesByTheReadingsChosen) {
    const ReadingCase& c = GetParam();
    // Checks the same pair twice with both folds on, changing only the Readings argument, so the
    // two results isolate the choice of readings.
    EXPECT_EQ(textMatches(c.text, c.candidate, true, true, Readings::Customary), c.byCustomary)
        << c.what << ": \"" << c.text << "\" in \"" << c.candidate << "\" by customary readings";
    EXPECT_EQ(textMatches(c.text, c.candidate, true, true, Readings::Every), c.byEvery)
        << c.what << ": \"" << c.text << "\" in \"" << c.candidate << "\" by every reading";
}

// Rows expecting false then true match only through a reading outside the customary ones: "bocai"
// is found in 大白菜 only by every reading, while in 菠菜 it is found by both. The last row matches
// under neither.
const ReadingCase kReadingCases[] = {
    {"白 read bó", "bocai", "大白菜", false, true},
    {"菠 read bō", "bocai", "菠菜", true, true},
    {"白 read bó before 萝", "boluo", "白萝卜", false, true},
    {"菠 read bō before 萝", "boluo", "菠萝", true, true},
    {"百 read bó", "bohe", "鲜百合", false, true},
    {"薄 read bó, as kMandarin gives besides báo", "bohe", "薄荷", true, true},
    {"土 read chǎ", "cd", "马铃薯（土豆）", false, true},
    {"蚕 read cán", "cd", "蚕豆", true, true},
    {"炖 read tún", "tpl", "炖品类", false, true},
    {"甜 read tián", "tpl", "甜品类", true, true},
    {"咳 read ké, second in kHanyuPinlu", "ks", "咳嗽", true, true},
    {"参 read shēn, second in kHanyuPinlu", "rs", "人参", true, true},
    {"ü typed as v", "lvdou", "绿豆", true, true},
    {"one reading", "shanyao", "山药", true, true},
    {"letters are their own reading", "vcyq", "VC银翘片", true, true},
    {"a variant read as its simplified form", "shashen", "沙蔘", true, true},
    {"no reading at all", "kesa", "咳嗽", false, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ReadingsTest, ::testing::ValuesIn(kReadingCases));

// The typed text is kept between calls; a second text must not see the first.
TEST(TextMatch, EachTextIsFoldedAfresh) {
    EXPECT_TRUE(textMatches("gm", "感冒", true, true));
    // "dg" must fail against 感冒 right after "gm" matched it, and then match 冬瓜.
    EXPECT_FALSE(textMatches("dg", "感冒", true, true));
    EXPECT_TRUE(textMatches("dg", "冬瓜", true, true));
    // The same full-width text fails without width folding and then matches with it, so the flags
    // are applied on each call.
    EXPECT_FALSE(textMatches("ＶＣ", "VC片", true, false));
    EXPECT_TRUE(textMatches("ＶＣ", "VC片", true, true));
}

}  // namespace
}  // namespace soravel
