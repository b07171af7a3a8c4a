/*
 * Reads recipe prose as UTF-8 bytes matched against fixed word lists. It splits ingredient lists
 * into items and 或 choices, strips parenthesised notes, cuts an ingredient's name off its amount,
 * and spots vague measures, left-out items, added sugar and salt given without grams. splitAt,
 * which counts parenthesis depth, does the splitting. anySalt decides which 盐 is salt as food, and
 * the salt checks build on it. saltWithoutGrams has one form for an ingredient list with its
 * method and another for a small recipe's whole text.
 */
#include "data/recipe_text.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <string_view>

namespace soravel {

namespace {

using Words = std::span<const std::string_view>;

// hasAmount counts these units only right after an ASCII digit. ingredientName also strips them
// after a Chinese numeral.
constexpr std::string_view kUnits[] = {"千克", "公斤", "克",   "毫升", "升", "个",   "枚",   "只", "片", "根", "条",
                                       "块",   "碗",   "杯",   "匙",   "勺", "汤匙", "茶匙", "段", "颗", "粒", "把",
                                       "朵",   "张",   "斤",   "两",   "瓣", "节",   "头",   "棵", "盒", "袋", "份",
                                       "小碗", "cm",   "厘米", "滴",   "束", "枝",   "串",   "副", "对", "尾", "叶"};
// 几 and 数 count as numerals, so 几片 or 数个 is stripped from a name like any number.
constexpr std::string_view kNumerals[] = {"一", "二", "两", "三", "四", "五", "六",
                                          "七", "八", "九", "十", "半", "几", "数"};
// ingredientName empties a name only on an exact match, so 清水 gives an empty name but 清水煮 does
// not.
constexpr std::string_view kWater[] = {"水",     "清水",   "开水",   "温水",   "凉水",   "冷水",
                                       "热水",   "沸水",   "凉开水", "温开水", "冷开水", "热开水",
                                       "白开水", "纯净水", "矿泉水", "饮用水", "净水",   "冰水"};
// vagueMeasure returns whichever occurs first in the text; at an equal position, the one listed
// first wins.
constexpr std::string_view kVagueMeasures[] = {"适量", "少许", "少量", "若干", "酌量", "酌情",
                                               "一点", "一些", "些许", "稍许", "撮"};
// Matched anywhere in a clause, so 加糖 and 放糖 count as well as named sugars.
constexpr std::string_view kSugars[] = {
    "白糖",   "红糖",   "冰糖",   "砂糖", "黄糖", "片糖", "方糖", "蔗糖",   "饴糖", "麦芽糖", "糖浆", "糖稀", "糖桂花",
    "桂花糖", "芝麻糖", "冬瓜糖", "蜂蜜", "蜜糖", "蜜枣", "蜜饯", "蜜红豆", "炼乳", "加糖",   "放糖", "撒糖"};
// Words before an ingredient in the same clause that leave it out.
constexpr std::string_view kLeftOut[] = {"不加", "不放", "不用", "不要", "不必", "不另", "不再", "不能", "不宜", "不可",
                                         "不蘸", "不吃", "禁",   "忌",   "无需", "去掉", "勿",   "别加", "别放"};
// leavesOutSalt treats these like kLeftOut.
constexpr std::string_view kLowSalt[] = {"限盐", "控盐", "少盐", "无盐", "低盐"};
// Stripped before 盐 in vagueSalt, so 适量食盐 reads like 适量盐.
constexpr std::string_view kSaltKinds[] = {"食", "精", "细", "粗"};
// A text with any of these washes with salt, so its salt does not salt the dish.
constexpr std::string_view kWashing[] = {"搓", "洗", "吐沙"};
// Items also end at 或, so ingredientItems makes each choice its own item. ingredientChoices splits
// at kChoiceEnds first and then at kChoices, keeping one item's choices together.
constexpr std::string_view kItemEnds[] = {"、", "，", "；", "。", "或", "\n"};
constexpr std::string_view kChoiceEnds[] = {"、", "，", "；", "。", "\n"};
constexpr std::string_view kChoices[] = {"或"};
// Sentences do not end at 、 but clauses do, so 盐、糖适量 is one sentence but two clauses.
constexpr std::string_view kSentenceEnds[] = {"，", "。", "；", "：", "！", "？", "\n"};
constexpr std::string_view kClauseEnds[] = {"，", "。", "；", "：", "！", "？", "\n", "、"};
// titleNames splits these even inside parentheses, so 山药（淮山） yields 山药 and 淮山.
constexpr std::string_view kTitleSeparators[] = {"（", "）", "(", ")", "、", "，"};

bool containsAny(std::string_view text, Words words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view w) { return text.find(w) != text.npos; });
}

bool endsWithAny(std::string_view text, Words words, std::string_view* found = nullptr) {
    for (std::string_view w : words) {
        if (text.ends_with(w)) {
            if (found) *found = w;
            return true;
        }
    }
    return false;
}

// The length of the separator at `at`, or 0.
size_t separatorAt(std::string_view text, size_t at, Words separators) {
    // The first listed separator that matches wins.
    for (std::string_view s : separators) {
        if (text.substr(at).starts_with(s)) return s.size();
    }
    return 0;
}

int parenthesisAt(std::string_view text, size_t at) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with("（") || rest.starts_with("(")) return 1;
    if (rest.starts_with("）") || rest.starts_with(")")) return -1;
    return 0;
}

// Splits at any of the separators, with `outside` only where no parenthesis is
// open; empty parts are dropped.
std::vector<std::string> splitAt(std::string_view text, Words separators, bool outside = true) {
    std::vector<std::string> parts;
    size_t start = 0;
    int depth = 0;
    // Example: with kItemEnds, a（b、c）、d keeps the inner 、 at depth 1 and splits at the outer one,
    // giving a（b、c） and d. Depth is clamped at 0, so a stray closing parenthesis cannot stop later
    // splits. Stepping one byte at a time is sound because a UTF-8 separator cannot match inside
    // another character.
    for (size_t i = 0; i < text.size();) {
        depth = std::max(0, depth + parenthesisAt(text, i));
        const size_t length = depth == 0 || !outside ? separatorAt(text, i, separators) : 0;
        if (length) {
            if (i > start) parts.emplace_back(text.substr(start, i - start));
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    // The tail after the last separator is kept; empty text gives no parts.
    if (start < text.size()) parts.emplace_back(text.substr(start));
    return parts;
}

std::vector<std::string> clauses(std::string_view text) {
    return splitAt(text, kClauseEnds);
}

// Where the first ASCII or full-width digit starts, or npos.
size_t firstDigit(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) return i;
        // A full-width digit is U+FF10 to U+FF19, three UTF-8 bytes EF BC 90 to 99. The i + 2
        // check keeps the third byte in range.
        if (text.substr(i).starts_with("\xEF\xBC") && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 2]) >= 0x90 && static_cast<unsigned char>(text[i + 2]) <= 0x99) {
            return i;
        }
    }
    return text.npos;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// Whether `test(before, after)` holds around any 盐 that is salt as food: not
// 盐水 for washing, not 盐分, not 口服补液盐.
template <class Test>
bool anySalt(std::string_view text, Test test) {
    const std::string_view salt = "盐";
    for (size_t at = text.find(salt); at != text.npos; at = text.find(salt, at + 1)) {
        const std::string_view before = text.substr(0, at), after = text.substr(at + salt.size());
        // Skipped 盐 does not end the search, so 盐水洗净后加盐 still names salt by its second 盐.
        if (after.starts_with("水") || after.starts_with("分") || before.ends_with("补液")) continue;
        if (test(before, after)) return true;
    }
    return false;
}

bool namesSalt(std::string_view text) {
    return anySalt(text, [](std::string_view, std::string_view) { return true; });
}

bool leavesOutSalt(std::string_view text) {
    // The words count anywhere in the text, not only next to 盐.
    return containsAny(text, kLeftOut) || containsAny(text, kLowSalt);
}

// A sentence that salts the dish, rather than washing with salt or leaving it
// out ("不要另加糖、果汁或盐").
bool saltsTheDish(std::string_view sentence) {
    return namesSalt(sentence) && !containsAny(sentence, kWashing) && !leavesOutSalt(sentence);
}

// A vague measure next to the salt: 少许盐, 适量的食盐, 盐各少许.
bool vagueSalt(std::string_view clause) {
    if (containsAny(clause, kWashing)) return false;
    return anySalt(clause, [](std::string_view before, std::string_view after) {
        std::string_view kind;
        // Example: for 适量的食盐, before is 适量的食. 食 and then 的 are removed, leaving 适量, which ends
        // with a vague measure.
        if (endsWithAny(before, kSaltKinds, &kind)) before.remove_suffix(kind.size());
        if (before.ends_with("的")) before.remove_suffix(std::string_view("的").size());
        if (after.starts_with("各")) after.remove_prefix(std::string_view("各").size());
        return endsWithAny(before, kVagueMeasures) ||
               std::ranges::any_of(kVagueMeasures, [&](std::string_view v) { return after.starts_with(v); });
    });
}

}  // namespace

// A scan rather than a regular expression: std::regex recurses once per
// character of a number and overflows the stack on a long one.
bool hasAmount(const std::string& text) {
    // Searching from byte 1 keeps text[at - 1] in range. 10克 is an amount, while 两个 or full-width
    // digits are not.
    for (std::string_view unit : kUnits) {
        for (size_t at = text.find(unit, 1); at != std::string::npos; at = text.find(unit, at + 1)) {
            if (std::isdigit(static_cast<unsigned char>(text[at - 1]))) return true;
        }
    }
    return false;
}

std::vector<std::string> ingredientItems(const std::string& ingredients) {
    return splitAt(ingredients, kItemEnds);
}

std::vector<std::vector<std::string>> ingredientChoices(const std::string& ingredients) {
    std::vector<std::vector<std::string>> items;
    // Example: 生姜或干姜、葱白 gives {生姜, 干姜} and {葱白}.
    for (const std::string& part : splitAt(ingredients, kChoiceEnds)) items.push_back(splitAt(part, kChoices));
    return items;
}

std::string withoutNotes(std::string_view text) {
    std::string out;
    int depth = 0;
    for (size_t i = 0; i < text.size();) {
        const int step = parenthesisAt(text, i);
        depth = std::max(0, depth + step);
        // Only bytes at depth 0 that are not parentheses are kept, so 红枣（去核）10枚 becomes 红枣10枚. An
        // unmatched ） is dropped and depth stays 0.
        if (depth == 0 && step == 0) out += text[i];
        // A full-width parenthesis goes whole, not only its first byte.
        i += step != 0 && static_cast<unsigned char>(text[i]) >= 0x80 ? std::string_view("（").size() : 1;
    }
    return out;
}

std::string ingredientName(const std::string& item) {
    const std::string plain = withoutNotes(item);
    std::string_view name = plain;
    // Example: 鸡蛋两个（打散） loses its note and has no digit to cut at. It ends with unit 个 after
    // numeral 两, so both go and 鸡蛋 is left.
    name = name.substr(0, firstDigit(name));
    for (std::string_view vague : kVagueMeasures) name = name.substr(0, name.find(vague));
    // A trailing 约 or 各 is three UTF-8 bytes and is trimmed off repeatedly, so 葱白各 leaves 葱白.
    name = trimmed(name);
    while (name.ends_with("约") || name.ends_with("各")) name = trimmed(name.substr(0, name.size() - 3));
    // "鸡蛋两个": an amount in Chinese numerals.
    std::string_view unit;
    // A numeral is stripped only when a unit follows it, so a name merely ending in 一 is kept. The
    // whole numeral run goes, so 十二个 loses 十二.
    if (endsWithAny(name, kUnits, &unit) && endsWithAny(name.substr(0, name.size() - unit.size()), kNumerals)) {
        name.remove_suffix(unit.size());
        std::string_view numeral;
        while (endsWithAny(name, kNumerals, &numeral)) name.remove_suffix(numeral.size());
    }
    // An exact water name gives an empty name, which the ingredient reader takes as water.
    if (std::ranges::find(kWater, name) != std::end(kWater)) return {};
    return std::string(name);
}

// Example: in 盐少许，一点醋, 少许 starts before 一点 and is returned. The view is empty when none occurs.
std::string_view vagueMeasure(std::string_view text) {
    size_t first = text.npos;
    std::string_view found;
    for (std::string_view vague : kVagueMeasures) {
        if (const size_t at = text.find(vague); at < first) {
            first = at;
            found = vague;
        }
    }
    return found;
}

bool leavesOut(const std::string& text) {
    return containsAny(text, kLeftOut);
}

bool addsSugar(const std::string& text) {
    for (const std::string& clause : splitAt(text, kSentenceEnds)) {
        // A sugar is left out when a word that leaves out ends before the sugar does.
        size_t leftOutEnd = clause.size() + 1;
        for (std::string_view word : kLeftOut) {
            if (const size_t at = clause.find(word); at != clause.npos)
                leftOutEnd = std::min(leftOutEnd, at + word.size());
        }
        for (std::string_view sugar : kSugars) {
            const size_t at = clause.find(sugar);
            // Example: in 加白糖不加盐, 白糖 ends at byte 9 and 不加 at 15, so sugar is added. In 不加白糖, 白糖
            // ends at 12, after 不加 ends at 6, so it is left out. Only each sugar's first
            // occurrence is tested.
            if (at != clause.npos && at + sugar.size() < leftOutEnd) return true;
        }
    }
    return false;
}

// Quotes come from three places. First, listed items that name salt with neither a digit-and-unit
// amount nor a leaving-out word. Second, method clauses with a vague measure next to the salt.
// Third, and only when no listed item names salt, the first method sentence that salts the dish.
std::vector<std::string> saltWithoutGrams(const std::string& ingredients, const std::string& method) {
    std::vector<std::string> quotes;
    bool listed = false;
    for (const std::string& item : ingredientItems(ingredients)) {
        if (!namesSalt(item)) continue;
        listed = true;
        if (!hasAmount(item) && !leavesOutSalt(item)) quotes.push_back(item);
    }
    for (const std::string& clause : clauses(method)) {
        if (vagueSalt(clause)) quotes.push_back(clause);
    }
    const auto sentences = splitAt(method, kSentenceEnds);
    auto salting =
        std::find_if(sentences.begin(), sentences.end(), [](const std::string& s) { return saltsTheDish(s); });
    if (!listed && salting != sentences.end()) quotes.push_back(*salting);
    return quotes;
}

std::vector<std::string> saltWithoutGrams(const std::string& recipe) {
    std::vector<std::string> quotes;
    for (const std::string& clause : clauses(recipe)) {
        if (vagueSalt(clause)) quotes.push_back(clause);
    }
    const auto sentences = splitAt(recipe, kSentenceEnds);
    // With no separate list, any sentence naming salt with an amount or a leaving-out word counts
    // as weighing it. No salting sentence is then quoted.
    const bool weighed = std::any_of(sentences.begin(), sentences.end(), [](const std::string& s) {
        return namesSalt(s) && (hasAmount(s) || leavesOutSalt(s));
    });
    auto salting =
        std::find_if(sentences.begin(), sentences.end(), [](const std::string& s) { return saltsTheDish(s); });
    if (!weighed && salting != sentences.end()) quotes.push_back(*salting);
    return quotes;
}

std::vector<std::string> titleNames(const std::string& title) {
    return splitAt(title, kTitleSeparators, false);
}

std::vector<std::string> smallRecipes(const std::string& recipes) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < recipes.size()) {
        size_t end = recipes.find('\n', start);
        if (end == std::string::npos) end = recipes.size();
        const std::string_view line(recipes.data() + start, end - start);
        size_t digits = 0;
        while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
        // A line opening with ASCII digits and 、 starts a new recipe. Any other line joins the
        // previous recipe after a newline, and an unnumbered first line starts one of its own.
        const bool numbered = digits > 0 && line.substr(digits).starts_with("、");
        if (numbered || out.empty()) {
            out.emplace_back(line);
        } else {
            out.back() += '\n';
            out.back() += line;
        }
        // Example: 1、粥\n煮熟\n2、汤 gives 1、粥\n煮熟 and 2、汤. A trailing newline adds no empty part,
        // because start then reaches size.
        start = end + 1;
    }
    return out;
}

}  // namespace soravel
