// What the content rules and the recipe reader read in a recipe's text: its
// ingredients, added sugar and salt. All text is UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace soravel {

// Whether a number stands right before a unit, as in "10克" or "1.5千克".
bool hasAmount(const std::string& text);

// The items of an ingredients list as written, split at 、，；。 and 或 outside
// parentheses: "鲜芦根30克或干芦根15克（切段）" gives two items.
std::vector<std::string> ingredientItems(const std::string& ingredients);

// The same items, each as its alternatives: "鲜芦根30克或干芦根15克" is one
// item of two choices.
std::vector<std::vector<std::string>> ingredientChoices(const std::string& ingredients);

// The text without its notes in parentheses: "莲子20克（去芯）" gives "莲子20克".
std::string withoutNotes(std::string_view text);

// An item's ingredient without its amount, unit and notes ("葱白连须3根" gives
// "葱白连须", "姜各5克" gives "姜"); empty for water and for an item that
// names nothing.
std::string ingredientName(const std::string& item);

// The first vague measure in the text, 适量, 少许 …; empty when there is none.
std::string_view vagueMeasure(std::string_view text);

// Whether the text leaves something out: 不加, 不放, 忌, 去掉 …
bool leavesOut(const std::string& text);

// Whether the text adds sugar, honey or syrup: 冰糖, 蜂蜜, 加糖 … but not
// 不放冰糖, 无糖, 葡萄糖 or 糖尿病.
bool addsSugar(const std::string& text);

// Where a remedy gives salt without grams, one quote each: an ingredient that
// names salt without an amount or an explicit none ("食盐适量"), a clause of
// the method that salts by a vague measure ("加少许盐"), and a method that
// salts the dish when no ingredient names salt.
std::vector<std::string> saltWithoutGrams(const std::string& ingredients, const std::string& method);

// The same for a small recipe, whose ingredients and method are one text:
// vague measures, and salting with no amount of salt anywhere in it.
std::vector<std::string> saltWithoutGrams(const std::string& recipe);

// The names in a food's title: "大枣（红枣）" gives 大枣 and 红枣.
std::vector<std::string> titleNames(const std::string& title);

// The small recipes of a food's 食疗小方, each starting at a line "N、"; text
// before the first such line is a recipe of its own.
std::vector<std::string> smallRecipes(const std::string& recipes);

}  // namespace soravel
