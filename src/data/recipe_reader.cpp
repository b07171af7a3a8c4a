#include "data/recipe_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "data/recipe_text.h"

namespace soravel {

namespace {

struct Measure {
    std::string_view unit;
    double grams;
};
// Units of weight and volume; a millilitre of any liquid is taken as a gram.
constexpr Measure kMeasures[] = {{"千克", 1000}, {"公斤", 1000}, {"毫升", 1}, {"克", 1}, {"斤", 500},
                                 {"升", 1000},   {"kg", 1000},   {"ml", 1},   {"mL", 1}, {"g", 1}};
// What follows 一 when it is no amount: "配青菜一起吃".
constexpr std::string_view kNotUnits[] = {"起", "下", "些", "点", "会", "同", "并", "般", "直", "定"};
constexpr std::string_view kTimes[] = {"分钟", "小时", "天", "日", "周", "次", "岁"};
constexpr std::string_view kRangeMarks[] = {"～", "~", "-", "—", "至", "到"};
struct Numeral {
    std::string_view text;
    double value;
};
constexpr Numeral kNumerals[] = {{"半", 0.5}, {"一", 1}, {"两", 2}, {"二", 2}, {"三", 3}, {"四", 4},
                                 {"五", 5},   {"六", 6}, {"七", 7}, {"八", 8}, {"九", 9}, {"十", 10}};

// What ends the name of water in prose: "冲入开水", "汤用清水".
constexpr std::string_view kWaterWords[] = {"清水", "开水", "温水", "沸水"};

const std::string kNoFood = "食物书中没有这种食物";
const std::string kNoAmount = "没有写用量";
const std::string kChoice = "另一种选择，不重复计";

void skipSpace(std::string_view& text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
}

std::optional<double> digits(std::string_view& text) {
    size_t n = 0;
    while (n < text.size() && (std::isdigit(static_cast<unsigned char>(text[n])) || text[n] == '.')) ++n;
    if (n == 0) return std::nullopt;
    const double value = std::atof(std::string(text.substr(0, n)).c_str());
    text.remove_prefix(n);
    return value;
}

// "10～15" is 12.5; "两" is 2; "1个半" is left to the unit.
std::optional<double> count(std::string_view& text) {
    if (auto first = digits(text)) {
        for (std::string_view mark : kRangeMarks) {
            std::string_view rest = text;
            if (!rest.starts_with(mark)) continue;
            rest.remove_prefix(mark.size());
            if (auto second = digits(rest)) {
                text = rest;
                return (*first + *second) / 2;
            }
        }
        return first;
    }
    for (const Numeral& numeral : kNumerals) {
        if (text.starts_with(numeral.text)) {
            text.remove_prefix(numeral.text.size());
            return numeral.value;
        }
    }
    return std::nullopt;
}

// The food an ingredient's name stands for, and the name it goes by there:
// the name itself or one of its other names, else the longest food name
// inside it ("干山楂片" is 山楂), but never a thing told apart from that food
// ("干姜").
struct Link {
    const FoodFacts* food = nullptr;
    std::string_view as;
};

Link linkFood(const std::string& name, const FactsBook& facts) {
    if (const FoodFacts* food = facts.food(name)) return {food, name};
    if (std::any_of(facts.distinctNames.begin(), facts.distinctNames.end(),
                    [&](const std::string& d) { return name.find(d) != std::string::npos; })) {
        return {};
    }
    // Of names as long, the first written: "鲜薄荷叶" is 薄荷, not 荷叶.
    std::string_view best;
    size_t bestAt = std::string::npos;
    for (const auto& [other, food] : facts.otherNames) {
        const size_t at = name.find(other);
        if (at == std::string::npos) continue;
        if (other.size() > best.size() || (other.size() == best.size() && at < bestAt)) {
            best = other;
            bestAt = at;
        }
    }
    return best.empty() ? Link{} : Link{facts.food(best), best};
}

struct Amount {
    double number = 0;
    std::string unit;
};

// The amount written after the name: nothing, or why there is none.
std::optional<Amount> amountAfter(std::string_view rest, std::string& why) {
    skipSpace(rest);
    for (std::string_view word : {std::string_view("约"), std::string_view("各")}) {
        if (rest.starts_with(word)) rest.remove_prefix(word.size());
    }
    if (const std::string_view vague = vagueMeasure(rest); !vague.empty()) {
        why = "用量为“" + std::string(vague) + "”";
        return std::nullopt;
    }
    const auto number = count(rest);
    if (!number || std::any_of(std::begin(kNotUnits), std::end(kNotUnits),
                               [&](std::string_view word) { return rest.starts_with(word); })) {
        why = kNoAmount;
        return std::nullopt;
    }
    // The unit runs to the next digit or the end: "片", "小碗".
    size_t end = 0;
    while (end < rest.size() && !std::isdigit(static_cast<unsigned char>(rest[end]))) ++end;
    std::string unit(rest.substr(0, end));
    if (std::any_of(std::begin(kTimes), std::end(kTimes), [&](std::string_view t) { return unit.starts_with(t); })) {
        why = kNoAmount;  // "炖赤小豆30分钟" says how long, not how much
        return std::nullopt;
    }
    // "梨1个约200克": the weight the recipe states.
    if (std::string_view after = rest.substr(end); unit.ends_with("约")) {
        if (const auto weight = count(after)) {
            for (const Measure& measure : kMeasures) {
                if (after.starts_with(measure.unit)) return Amount{*weight, std::string(measure.unit)};
            }
        }
    }
    double halves = 0;  // "2个半"
    if (const size_t half = unit.find("半"); half != std::string::npos && half > 0) {
        unit.erase(half);
        halves = 0.5;
    }
    return Amount{*number + halves, unit};
}

// The first character of a unit as written: "个" of "个去核切丁".
std::string firstCharacter(const std::string& text) {
    if (text.empty()) return text;
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(0, length);
}

std::optional<double> gramsOf(const Amount& amount, const FoodFacts* food, const FactsBook& facts) {
    for (const Measure& measure : kMeasures) {
        if (amount.unit.starts_with(measure.unit)) return amount.number * measure.grams;
    }
    if (!food) return std::nullopt;
    for (size_t length = amount.unit.size(); length > 0; --length) {
        if (auto grams = facts.unitGrams(*food, std::string_view(amount.unit).substr(0, length)))
            return amount.number * *grams;
    }
    return std::nullopt;
}

// One item: its food, and its grams or why there are none; `amount` gets the
// amount it gives, which a "各" shares with the items before it.
Ingredient readItem(const std::string& item, const FactsBook& facts, std::optional<Amount>& amount) {
    Ingredient ingredient{item, {}, std::nullopt, {}};
    const std::string plain = withoutNotes(item);
    std::string name = ingredientName(item);
    // "清水500毫升", and in a small recipe's prose "加水300毫升".
    const std::string before = plain.substr(0, plain.find_first_of("0123456789"));
    const bool water = (name.empty() && before.find("水") != std::string::npos) ||
                       (name.starts_with("加") && name.ends_with("水")) ||
                       std::any_of(std::begin(kWaterWords), std::end(kWaterWords),
                                   [&](std::string_view w) { return name.ends_with(w); });
    if (water) {
        name = before;
        ingredient.food = kWater;
    }
    const size_t at = plain.find(name);
    std::string why;
    amount = amountAfter(std::string_view(plain).substr(at == std::string::npos ? 0 : at + name.size()), why);
    const Link link = water ? Link{} : linkFood(name, facts);
    const FoodFacts* food = link.food;
    // "咸鸭蛋半个切碎": the amount follows the food's name inside the item's.
    if (food && !amount && why == kNoAmount) {
        if (const size_t found = plain.find(link.as); found != std::string::npos)
            amount = amountAfter(std::string_view(plain).substr(found + link.as.size()), why);
    }
    if (!water && !food) {
        ingredient.uncounted = kNoFood;
        if (amount) ingredient.grams = gramsOf(*amount, nullptr, facts);
        return ingredient;
    }
    if (food) ingredient.food = food->name;
    if (!amount) {
        ingredient.uncounted = why;
        return ingredient;
    }
    ingredient.grams = gramsOf(*amount, food, facts);
    if (!ingredient.grams) ingredient.uncounted = "单位“" + firstCharacter(amount->unit) + "”没有克数";
    return ingredient;
}

std::vector<Ingredient> readItems(const std::vector<std::vector<std::string>>& items, const FactsBook& facts,
                                  bool onlyMentions) {
    std::vector<Ingredient> out;
    std::vector<size_t> waiting;  // items without an amount that a later 各 may give one
    for (const auto& choices : items) {
        for (size_t c = 0; c < choices.size(); ++c) {
            if (onlyMentions && leavesOut(choices[c])) continue;
            std::optional<Amount> amount;
            Ingredient ingredient = readItem(choices[c], facts, amount);
            if (amount && choices[c].find("各") != std::string::npos) {
                for (size_t w : waiting) {
                    if (out[w].food.empty()) continue;
                    out[w].grams = gramsOf(*amount, facts.food(out[w].food), facts);
                    if (out[w].grams) out[w].uncounted.clear();
                }
            }
            if (amount) waiting.clear();
            if (ingredient.uncounted == kNoAmount) waiting.push_back(out.size());
            if (c > 0) ingredient.uncounted = kChoice;
            out.push_back(std::move(ingredient));
        }
    }
    // In a small recipe's prose, a clause without an amount is its method.
    if (onlyMentions) {
        std::erase_if(out,
                      [](const Ingredient& i) { return i.uncounted == kNoAmount || (i.food.empty() && !i.grams); });
    }
    return out;
}

}  // namespace

std::vector<Ingredient> readIngredients(const std::string& ingredients, const FactsBook& facts) {
    return readItems(ingredientChoices(ingredients), facts, false);
}

std::vector<Ingredient> readSmallRecipe(const std::string& recipe, const FactsBook& facts) {
    std::string_view text = recipe;
    const std::string_view colon = "：";
    const size_t title = text.substr(0, text.find('\n')).find(colon);
    if (title != std::string_view::npos) text.remove_prefix(title + colon.size());
    text = text.substr(0, text.find("。"));
    return readItems(ingredientChoices(std::string(text)), facts, true);
}

Estimate estimateRecipe(const std::vector<Ingredient>& ingredients, const FactsBook& facts) {
    Estimate estimate;
    for (const Ingredient& ingredient : ingredients) {
        if (!ingredient.uncounted.empty() || !ingredient.grams) {
            estimate.uncounted.push_back(ingredient);
            continue;
        }
        const FoodFacts* food = facts.food(ingredient.food);
        if (!food || food->notTabulated) continue;
        for (size_t n = 0; n < kNutrientCount; ++n) {
            if (const auto& per100g = food->per100g[n]) {
                estimate.total[n] = estimate.total[n].value_or(0) + *per100g * *ingredient.grams / 100;
            } else if (std::find(estimate.lacking[n].begin(), estimate.lacking[n].end(), food->name) ==
                       estimate.lacking[n].end()) {
                estimate.lacking[n].push_back(food->name);
            }
        }
    }
    return estimate;
}

}  // namespace soravel
