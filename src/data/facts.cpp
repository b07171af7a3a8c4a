/*
 * Turns the facts TOML sources into a FactsBook, flattens it into seven-field records for the
 * stored book, and rebuilds it from those records. readFactsSources reads the amounts first, then
 * the units, which must name foods already read, then the intakes. addOtherNames and addCategories
 * then join other names and food-book categories onto the foods. factsRecords writes one record
 * per fact, grouped by food, and factsFromRecords reads them back, skipping what it does not know.
 * Lookups on FactsBook resolve any name through otherNames and fall back from a food's own units
 * to the general ones.
 */
#include "data/facts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "data/recipe_text.h"
#include "data/toml_file.h"
#include "store/record_store.h"

namespace soravel {

namespace {

// Listed in the enum's order, so nutrientInfo can index by the enum's value and the records list
// nutrients in that same order.
constexpr std::array<NutrientInfo, kNutrientCount> kNutrients{{
    {Nutrient::Energy, "能量", "千卡"},      {Nutrient::Protein, "蛋白质", "克"},
    {Nutrient::Fat, "脂肪", "克"},           {Nutrient::Carbohydrate, "碳水化合物", "克"},
    {Nutrient::Fibre, "膳食纤维", "克"},     {Nutrient::VitaminA, "维生素A", "微克"},
    {Nutrient::VitaminC, "维生素C", "毫克"}, {Nutrient::VitaminE, "维生素E", "毫克"},
    {Nutrient::Thiamin, "维生素B1", "毫克"}, {Nutrient::Riboflavin, "维生素B2", "毫克"},
    {Nutrient::Niacin, "烟酸", "毫克"},      {Nutrient::Calcium, "钙", "毫克"},
    {Nutrient::Iron, "铁", "毫克"},          {Nutrient::Zinc, "锌", "毫克"},
    {Nutrient::Potassium, "钾", "毫克"},     {Nutrient::Sodium, "钠", "毫克"},
    {Nutrient::Magnesium, "镁", "毫克"},     {Nutrient::Phosphorus, "磷", "毫克"},
    {Nutrient::Selenium, "硒", "微克"},      {Nutrient::Cholesterol, "胆固醇", "毫克"},
}};

// The key of per100g.toml that flags a food without a per-100 g table, and
// the table of units.toml that holds the measures for any food.
constexpr std::string_view kNotTabulatedKey = "不列每100克";
constexpr std::string_view kGeneralUnits = "通用";

// The kinds of the book's records (field 2).
constexpr std::string_view kAmountRecord = "每100克";
// Each record's second field is one of these kinds. factsRecords writes them, and factsFromRecords
// dispatches on them and passes over any other.
constexpr std::string_view kNotTabulatedRecord = "不列表";
constexpr std::string_view kCategoryRecord = "分类";
constexpr std::string_view kUnitRecord = "单位";
constexpr std::string_view kNameRecord = "名称";
constexpr std::string_view kDistinctRecord = "别物";
constexpr std::string_view kIntakeRecord = "参考摄入量";
constexpr std::string_view kSourceRecord = "来源";

// Accepts only text that from_chars reads wholly as a number: 7.7 gives 7.7, while 7.7g or an
// empty field gives nothing.
std::optional<double> number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A figure that is a finite number and not below zero; otherwise sets `error`.
std::optional<double> figure(const std::string& file, const toml::node& node, std::string_view key,
                             std::string& error) {
    const std::optional<double> value = node.value<double>();
    // Zero passes here; readIntakes rejects a zero intake on its own.
    if (!value || !std::isfinite(*value) || *value < 0) {
        error = at(file, node.source()) + "\"" + std::string(key) + "\" must be a number of at least 0";
        return std::nullopt;
    }
    return value;
}

// TOML tables come sorted by key; the foods keep the order of the file,
// which is the food book's.
std::vector<std::pair<std::string_view, const toml::node*>> inFileOrder(const toml::table& root) {
    std::vector<std::pair<std::string_view, const toml::node*>> entries;
    for (const auto& [key, node] : root) entries.emplace_back(key.str(), &node);
    // The sort is stable, so entries that start on the same line keep their key order.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.second->source().begin.line < b.second->source().begin.line;
    });
    return entries;
}

// Builds one FoodFacts per top-level table, in file order. Nutrients a table leaves out stay empty
// rather than zero, so amounts() and the records skip them.
bool readAmounts(const std::string& file, const toml::table& root, FactsBook& facts, std::string& error) {
    for (const auto& [name, entry] : inFileOrder(root)) {
        const toml::node& node = *entry;
        const toml::table* table = node.as_table();
        if (!table) {
            error = at(file, node.source()) + "\"" + std::string(name) + "\" must be a table of a food";
            return false;
        }
        FoodFacts food{std::string(name), {}, {}, false, {}};
        for (const auto& [key, value] : *table) {
            // The flag is the only key that is not a nutrient name, so it is checked before the
            // nutrient lookup.
            if (key.str() == kNotTabulatedKey) {
                if (!value.is_boolean()) {
                    error = at(file, value.source()) + "\"" + std::string(key.str()) + "\" must be true or false";
                    return false;
                }
                food.notTabulated = *value.value<bool>();
                continue;
            }
            const auto nutrient = findNutrient(key.str());
            if (!nutrient) {
                error = at(file, value.source()) + "unknown nutrient \"" + std::string(key.str()) + "\"";
                return false;
            }
            const auto amount = figure(file, value, key.str(), error);
            if (!amount) return false;
            food.per100g[static_cast<size_t>(*nutrient)] = amount;
        }
        facts.foods.push_back(std::move(food));
    }
    return true;
}

// Units belong to a food of per100g.toml, or to all foods under 通用.
bool readUnits(const std::string& file, const toml::table& root, FactsBook& facts, std::string& error) {
    // Must run after readAmounts, since it looks up each food among facts.foods. A unit table for
    // a food that per100g.toml lacks fails the read.
    for (const auto& [food, node] : root) {
        const toml::table* table = node.as_table();
        if (!table) {
            error = at(file, node.source()) + "\"" + std::string(food.str()) + "\" must be a table of units";
            return false;
        }
        // Points at the general measures at first and moves to the food's own map for any table
        // other than the general one.
        std::map<std::string, double>* units = &facts.generalUnits;
        if (const std::string name(food.str()); name != kGeneralUnits) {
            auto it = std::find_if(facts.foods.begin(), facts.foods.end(),
                                   [&](const FoodFacts& f) { return f.name == name; });
            if (it == facts.foods.end()) {
                error =
                    at(file, node.source()) + "units of \"" + std::string(food.str()) + "\", which per100g.toml lacks";
                return false;
            }
            units = &it->units;
        }
        for (const auto& [unit, value] : *table) {
            const auto grams = figure(file, value, unit.str(), error);
            if (!grams) return false;
            (*units)[std::string(unit.str())] = *grams;
        }
    }
    return true;
}

bool readIntakes(const std::string& file, const toml::table& root, FactsBook& facts, std::string& error) {
    for (const auto& [key, node] : root) {
        // A top-level text key named source sets facts.source. A source that is not text falls
        // through and fails as an unknown nutrient.
        if (key.str() == "source" && node.is_string()) {
            facts.source = *node.value<std::string>();
            continue;
        }
        const auto nutrient = findNutrient(key.str());
        const toml::table* table = node.as_table();
        if (!nutrient || !table) {
            error = at(file, node.source()) + "unknown nutrient \"" + std::string(key.str()) + "\"";
            return false;
        }
        // Starts with zero for men and women, so an intake that omits either fails the check
        // below.
        ReferenceIntake intake{*nutrient, {}, 0, 0, {}};
        for (const auto& [field, value] : *table) {
            if (field == "basis" || field == "note") {
                if (!value.is_string()) {
                    error = at(file, value.source()) + "\"" + std::string(field.str()) + "\" must be text";
                    return false;
                }
                (field == "basis" ? intake.basis : intake.note) = *value.value<std::string>();
            } else if (field == "men" || field == "women") {
                const auto amount = figure(file, value, field.str(), error);
                if (!amount) return false;
                (field == "men" ? intake.men : intake.women) = *amount;
            } else {
                error = at(file, value.source()) + "unknown key \"" + std::string(field.str()) + "\"";
                return false;
            }
        }
        // figure lets 0 through, but an intake needs a basis and men and women above zero; the
        // note may stay empty.
        if (intake.basis.empty() || intake.men <= 0 || intake.women <= 0) {
            error = at(file, node.source()) + "\"" + std::string(key.str()) + "\" needs basis, men and women";
            return false;
        }
        facts.intakes.push_back(std::move(intake));
    }
    if (facts.source.empty()) {
        error = file + ":1: the intakes name no source";
        return false;
    }
    // Sorts by the enum's value, which is the order of nutrients(), so intake() and the records
    // see them in nutrient order.
    std::sort(facts.intakes.begin(), facts.intakes.end(),
              [](const ReferenceIntake& a, const ReferenceIntake& b) { return a.nutrient < b.nutrient; });
    return true;
}

}  // namespace

std::span<const NutrientInfo> nutrients() {
    return kNutrients;
}

const NutrientInfo& nutrientInfo(Nutrient nutrient) {
    return kNutrients[static_cast<size_t>(nutrient)];
}

std::optional<Nutrient> findNutrient(std::string_view name) {
    for (const NutrientInfo& info : kNutrients) {
        if (name == info.name) return info.nutrient;
    }
    return std::nullopt;
}

// A name absent from otherNames is tried as the book name itself.
const FoodFacts* FactsBook::food(std::string_view name) const {
    const auto other = otherNames.find(std::string(name));
    const std::string_view bookName = other == otherNames.end() ? name : std::string_view(other->second);
    auto it = std::find_if(foods.begin(), foods.end(), [&](const FoodFacts& f) { return f.name == bookName; });
    return it == foods.end() ? nullptr : &*it;
}

// The food's own unit wins over a general measure of the same name.
std::optional<double> FactsBook::unitGrams(const FoodFacts& food, std::string_view unit) const {
    const std::string key(unit);
    if (auto it = food.units.find(key); it != food.units.end()) return it->second;
    if (auto it = generalUnits.find(key); it != generalUnits.end()) return it->second;
    return std::nullopt;
}

// Foods without a figure for the nutrient are left out, not counted as zero. The stable sort keeps
// equal amounts in the food book's order.
std::vector<FoodAmount> FactsBook::amounts(Nutrient nutrient) const {
    std::vector<FoodAmount> out;
    for (const FoodFacts& f : foods) {
        if (const auto& amount = f.per100g[static_cast<size_t>(nutrient)]) out.push_back({f.name, *amount});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const FoodAmount& a, const FoodAmount& b) { return a.amount > b.amount; });
    return out;
}

const ReferenceIntake* FactsBook::intake(Nutrient nutrient) const {
    auto it =
        std::find_if(intakes.begin(), intakes.end(), [&](const ReferenceIntake& i) { return i.nutrient == nutrient; });
    return it == intakes.end() ? nullptr : &*it;
}

// Stops at the first file that fails, leaving that file's message in error. per100g.toml must come
// before units.toml because units are matched to foods already read.
std::optional<FactsBook> readFactsSources(const std::string& folder, std::string& error) {
    const std::filesystem::path dir(folder);
    FactsBook facts;
    // Each step is one of the readers above; when parsing fails, the step is not run.
    const auto read = [&](const char* name, auto step) {
        const std::string file = (dir / name).string();
        const auto root = parseTomlFile(file, error);
        return root && step(file, *root, facts, error);
    };
    if (!read("per100g.toml", readAmounts) || !read("units.toml", readUnits) ||
        !read("reference_intakes.toml", readIntakes)) {
        return std::nullopt;
    }
    return facts;
}

// emplace keeps the first mapping, so a name that two foods share goes to the one earlier in the
// book. A name group joins a food when any of its names is one of the food's title names, and
// every name in the group then maps to it.
void addOtherNames(FactsBook& facts, const std::vector<std::vector<std::string>>& nameGroups,
                   const std::vector<std::vector<std::string>>& distinctPairs) {
    for (const FoodFacts& food : facts.foods) {
        const std::vector<std::string> own = titleNames(food.name);
        const auto holdsOwn = [&](const std::vector<std::string>& names) {
            return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
                return std::find(own.begin(), own.end(), name) != own.end();
            });
        };
        for (const std::string& name : own) facts.otherNames.emplace(name, food.name);
        for (const auto& group : nameGroups) {
            if (holdsOwn(group)) {
                for (const std::string& name : group) facts.otherNames.emplace(name, food.name);
            }
        }
        // A distinct pair that holds one of the food's names marks its other names as distinct
        // from that food.
        for (const auto& pair : distinctPairs) {
            if (!holdsOwn(pair)) continue;
            for (const std::string& name : pair) {
                if (std::find(own.begin(), own.end(), name) == own.end()) facts.distinctNames.insert(name);
            }
        }
    }
    // A thing told apart from one food may be another food of the book.
    std::erase_if(facts.distinctNames, [&](const std::string& name) { return facts.otherNames.count(name) > 0; });
}

// Takes the first food-book record whose second field is the food's name and copies its first
// field. A food with no such record keeps an empty category, and records of fewer than two fields
// are passed over.
void addCategories(FactsBook& facts, const std::vector<std::vector<std::string>>& foodRecords) {
    for (FoodFacts& food : facts.foods) {
        auto record = std::find_if(foodRecords.begin(), foodRecords.end(), [&](const std::vector<std::string>& r) {
            return r.size() > 1 && r[1] == food.name;
        });
        if (record != foodRecords.end()) food.category = (*record)[0];
    }
}

// %.4f rounds to four places and always prints a point, so the zero trimming stops at it. For
// example, 345 gives 345.0000 and then 345, 0.16 gives 0.1600 and then 0.16, and 0.00001 gives
// 0.0000 and then 0.
std::string figureText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

std::vector<std::vector<std::string>> factsRecords(const FactsBook& facts) {
    std::vector<std::vector<std::string>> records;
    // Every record has seven fields: food, kind, item, value, second value, basis and note.
    // Trailing fields default to empty text.
    const auto add = [&](std::string food, std::string_view kind, std::string item, std::string value = {},
                         std::string second = {}, std::string basis = {}, std::string note = {}) {
        records.push_back({std::move(food), std::string(kind), std::move(item), std::move(value), std::move(second),
                           std::move(basis), std::move(note)});
    };
    // Each food's records come together, which lets factsFromRecords find the food at the back of
    // its list.
    for (const FoodFacts& food : facts.foods) {
        if (!food.category.empty()) add(food.name, kCategoryRecord, food.category);
        if (food.notTabulated) add(food.name, kNotTabulatedRecord, "");
        for (const NutrientInfo& info : kNutrients) {
            if (const auto& amount = food.per100g[static_cast<size_t>(info.nutrient)])
                add(food.name, kAmountRecord, info.name, figureText(*amount));
        }
        for (const auto& [unit, grams] : food.units) add(food.name, kUnitRecord, unit, figureText(grams));
    }
    // Records with an empty food field apply to the whole book. These are the general units,
    // distinct names, and intakes, which carry men in the value field and women in the second. One
    // closing source record carries the source in the note field.
    for (const auto& [unit, grams] : facts.generalUnits) add("", kUnitRecord, unit, figureText(grams));
    for (const auto& [name, food] : facts.otherNames) add(food, kNameRecord, name);
    for (const std::string& name : facts.distinctNames) add("", kDistinctRecord, name);
    for (const ReferenceIntake& intake : facts.intakes) {
        add("", kIntakeRecord, nutrientInfo(intake.nutrient).name, figureText(intake.men), figureText(intake.women),
            intake.basis, intake.note);
    }
    add("", kSourceRecord, "", "", "", "", facts.source);
    return records;
}

// Records the book does not know, from a newer or a damaged book, are passed
// over: the rest still reads.
FactsBook factsFromRecords(const std::vector<std::vector<std::string>>& records) {
    FactsBook facts;
    // Checks the last food first, since one food's records arrive together; otherwise it searches
    // and appends a new food only for a new name.
    const auto foodNamed = [&](const std::string& name) -> FoodFacts& {
        if (facts.foods.empty() || facts.foods.back().name != name) {
            auto it = std::find_if(facts.foods.begin(), facts.foods.end(),
                                   [&](const FoodFacts& f) { return f.name == name; });
            if (it != facts.foods.end()) return *it;
            facts.foods.push_back({name, {}, {}, false, {}});
        }
        return facts.foods.back();
    };
    for (const auto& r : records) {
        // A record short of seven fields is skipped, so the indexes below, up to r[6], stay in
        // range.
        if (r.size() < 7) continue;
        const std::string_view kind = r[1];
        // The value field is parsed once for every kind. An amount, unit or intake record whose
        // figures do not parse is dropped whole.
        const auto value = number(r[3]);
        if (kind == kCategoryRecord) {
            foodNamed(r[0]).category = r[2];
        } else if (kind == kNotTabulatedRecord) {
            foodNamed(r[0]).notTabulated = true;
        } else if (kind == kAmountRecord) {
            const auto nutrient = findNutrient(r[2]);
            if (nutrient && value) foodNamed(r[0]).per100g[static_cast<size_t>(*nutrient)] = value;
        } else if (kind == kUnitRecord && value) {
            (r[0].empty() ? facts.generalUnits : foodNamed(r[0]).units)[r[2]] = *value;
        } else if (kind == kNameRecord) {
            // emplace keeps the first food for a repeated name, as addOtherNames does.
            facts.otherNames.emplace(r[2], r[0]);
        } else if (kind == kDistinctRecord) {
            facts.distinctNames.insert(r[2]);
        } else if (kind == kIntakeRecord) {
            const auto nutrient = findNutrient(r[2]);
            const auto women = number(r[4]);
            // Intakes are kept in record order, which is the sorted order factsRecords wrote.
            if (nutrient && value && women) facts.intakes.push_back({*nutrient, r[5], *value, *women, r[6]});
        } else if (kind == kSourceRecord) {
            // If several source records appear, the last one wins.
            facts.source = r[6];
        }
    }
    return facts;
}

// Returns nothing only when the file does not read; the records then pass through
// factsFromRecords, which never fails.
std::optional<FactsBook> readFactsBook(const std::string& name) {
    const auto contents = readDatabaseFile(name);
    if (!contents) return std::nullopt;
    return factsFromRecords(contents->records);
}

}  // namespace soravel
