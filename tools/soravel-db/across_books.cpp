/*
 * Applies the content rules that need several books at once to the therapy recipes: the named
 * records of the General and Dishes books, in source order. lintSameDish compares each later
 * recipe with the first recipe of its name. lintCoverage asks FoodNames, built from the Foods
 * titles and the other-names table, whether some name covers each ingredient named in three or
 * more recipes. A Recipe only points into the sources, so they must outlive it, and same-dish
 * problems come before coverage problems.
 */
#include "across_books.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "data/catalogue.h"
#include "data/recipe_text.h"

namespace soravel {

namespace {

// One named record of the remedies or the dishes.
struct Recipe {
    // record indexes both source->records and the parallel source->lines.
    const ContentSource* source;
    size_t record;

    // Unchecked: field 1 is the name and field 2 the ingredients, so every record needs at least
    // three fields.
    const std::string& field(size_t i) const { return source->records[record][i]; }
    std::string location() const { return source->file + ":" + std::to_string(source->lines[record]); }
};

bool isBook(const ContentSource& source, Book book) {
    const BookInfo* info = findBook(source.alias);
    return info && info->book == book;
}

// Rows with an empty name are category headings. This order decides which recipe of a name counts
// as first and which location a coverage line cites.
std::vector<Recipe> therapyRecipes(const std::vector<ContentSource>& sources) {
    std::vector<Recipe> recipes;
    for (const auto& source : sources) {
        if (!isBook(source, Book::General) && !isBook(source, Book::Dishes)) continue;
        for (size_t r = 0; r < source.records.size(); ++r) {
            if (!source.records[r][1].empty()) recipes.push_back({&source, r});
        }
    }
    return recipes;
}

// The ingredients as compared between two recipes of one dish: white space and
// a closing full stop do not count.
std::string comparable(const std::string& ingredients) {
    // Drops each byte std::isspace accepts, then every trailing 。, so 山药 10克。。 and 山药10克 compare
    // equal.
    std::string out;
    for (char c : ingredients) {
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    }
    while (out.ends_with("。")) out.resize(out.size() - std::string("。").size());
    return out;
}

// Every later recipe is compared only with the first of its name. For A, B and C where B and C
// differ from A, two problems cite A, even when B equals C. A repeat with equal ingredients is
// silent.
void lintSameDish(const std::vector<Recipe>& recipes, std::vector<std::string>& problems) {
    std::map<std::string, Recipe> first;
    for (const Recipe& recipe : recipes) {
        const auto [earlier, fresh] = first.emplace(recipe.field(1), recipe);
        if (fresh || comparable(earlier->second.field(2)) == comparable(recipe.field(2))) continue;
        problems.push_back(recipe.location() + ": " + recipe.field(1) + " has other ingredients than at " +
                           earlier->second.location());
    }
}

// The names the foods go by, and what a name covers.
class FoodNames {
public:
    // Groups are collected in others before joining, so a group joins only by sharing a name with
    // a food title, never through names another group adds in this pass. Each distinct entry makes
    // every name a partner of all its others: {萝卜, 胡萝卜} gives 萝卜 the partner 胡萝卜 and 胡萝卜 the
    // partner 萝卜.
    FoodNames(const ContentSource& foods, const OtherNames* otherNames) {
        for (const auto& record : foods.records) {
            for (const auto& name : titleNames(record[1])) names_.insert(name);
        }
        if (!otherNames) return;
        std::set<std::string> others;
        for (const auto& group : otherNames->groups) {
            if (std::any_of(group.names.begin(), group.names.end(), [&](const auto& n) { return names_.count(n); })) {
                others.insert(group.names.begin(), group.names.end());
            }
        }
        names_.insert(others.begin(), others.end());
        for (const auto& entry : otherNames->distinct) {
            for (const auto& a : entry.names) {
                for (const auto& b : entry.names) {
                    if (a != b) partners_[a].push_back(b);
                }
            }
        }
    }

    bool cover(const std::string& ingredient) const {
        return std::any_of(names_.begin(), names_.end(),
                           [&](const std::string& food) { return covers(food, ingredient); });
    }

private:
    // Containment either way, except through a food's distinct partner: 萝卜
    // does not cover 胡萝卜丝, nor 胡萝卜 萝卜, nor 佛手瓜 佛手.
    bool covers(const std::string& food, const std::string& ingredient) const {
        // A partner inside the food's own name does not block: food 胡萝卜 with partner 萝卜 still
        // covers 胡萝卜丝. A food without partners covers by plain containment.
        const auto found = partners_.find(food);
        const std::vector<std::string> none;
        const auto& partners = found == partners_.end() ? none : found->second;
        if (ingredient.find(food) != std::string::npos) {
            return std::none_of(partners.begin(), partners.end(), [&](const std::string& other) {
                return ingredient.find(other) != std::string::npos && food.find(other) == std::string::npos;
            });
        }
        if (food.find(ingredient) != std::string::npos) {
            return std::none_of(partners.begin(), partners.end(),
                                [&](const std::string& other) { return other.find(ingredient) != std::string::npos; });
        }
        return false;
    }

    std::set<std::string> names_;
    std::map<std::string, std::vector<std::string>> partners_;
};

// The set named counts a recipe once per name, even when it lists the name twice. Names found in
// fewer than three recipes are not checked.
void lintCoverage(const std::vector<Recipe>& recipes, const ContentSource& foods, const OtherNames* otherNames,
                  std::vector<std::string>& problems) {
    std::map<std::string, std::vector<Recipe>> uses;
    for (const Recipe& recipe : recipes) {
        std::set<std::string> named;
        for (const auto& item : ingredientItems(recipe.field(2))) {
            if (auto name = ingredientName(item); !name.empty()) named.insert(std::move(name));
        }
        for (const auto& name : named) uses[name].push_back(recipe);
    }
    const FoodNames names(foods, otherNames);
    std::vector<std::pair<std::string, std::vector<Recipe>>> missing;
    for (auto& [ingredient, recipesNaming] : uses) {
        if (recipesNaming.size() < 3) continue;
        if (!names.cover(ingredient)) missing.emplace_back(ingredient, std::move(recipesNaming));
    }
    // The ingredients named most often first: the foods most worth writing.
    std::stable_sort(missing.begin(), missing.end(),
                     [](const auto& a, const auto& b) { return a.second.size() > b.second.size(); });
    // The sort is stable, so equal counts keep the map's byte order of names.
    for (const auto& [ingredient, recipesNaming] : missing) {
        problems.push_back(recipesNaming.front().location() + ": " + ingredient + " is named in " +
                           std::to_string(recipesNaming.size()) + " recipes and no food in " + foods.file +
                           " covers it");
    }
}

}  // namespace

std::vector<std::string> lintAcrossBooks(const std::vector<ContentSource>& sources, const OtherNames* otherNames) {
    std::vector<std::string> problems;
    const auto recipes = therapyRecipes(sources);
    lintSameDish(recipes, problems);
    auto foods = std::find_if(sources.begin(), sources.end(), [](const auto& s) { return isBook(s, Book::Foods); });
    // Coverage needs a Foods source, the first one found, and at least one recipe.
    if (foods != sources.end() && !recipes.empty()) lintCoverage(recipes, *foods, otherNames, problems);
    return problems;
}

}  // namespace soravel
