/*
 * Lints one source record by record, each problem a line starting with the file and line. Every
 * field the layout names is checked for emptiness and for ASCII punctuation in non-ASCII text.
 * Incompatibility pairs are then checked for a food paired with itself and for repeats in either
 * order. The other layouts skip category rows, reject a repeated category and name, and add the
 * Therapy and Food rules. The set seen is shared by all records of the source.
 */
#include "content_lint.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <set>

#include "data/catalogue.h"
#include "data/recipe_text.h"

namespace soravel {

namespace {

// ASCII punctuation that Chinese prose writes full-width; a period only counts
// when it is not a decimal point.
bool hasAsciiPunctuation(const std::string& text) {
    // Any byte of 0x80 or more marks non-ASCII text; text that is wholly ASCII is never reported.
    const bool chinese =
        std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    if (!chinese) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (std::string(",;:?!()\"'").find(c) != std::string::npos) return true;
        if (c == '.') {
            // A period is a decimal point only between two digits: 7.7 passes, while 7. and .5 do
            // not.
            const bool decimal = i > 0 && i + 1 < text.size() &&
                                 std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
                                 std::isdigit(static_cast<unsigned char>(text[i + 1]));
            if (!decimal) return true;
        }
    }
    return false;
}

bool namesAny(const std::string& text, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return text.find(w) != std::string::npos; });
}

// The cautions every remedy or dish states in text.
void lintTherapyCautions(const std::vector<std::string>& record, bool general, const std::string& where,
                         std::vector<std::string>& problems) {
    // 糖尿病 may stand in any field of the record, not only beside the sugar in fields 2 and 3.
    const bool diabetes = std::any_of(record.begin(), record.end(),
                                      [](const std::string& f) { return f.find("糖尿病") != std::string::npos; });
    if ((addsSugar(record[2]) || addsSugar(record[3])) && !diabetes) {
        problems.push_back(where + "adds sugar and does not name 糖尿病");
    }
    for (const auto& quote : saltWithoutGrams(record[2], record[3])) {
        problems.push_back(where + "salt without grams: " + quote);
    }
    // Only General-book records must name a doctor in field 4.
    if (general && !namesAny(record[4], {"就医", "就诊", "医生", "医院", "急诊"})) {
        problems.push_back(where + "usage names no doctor (就医, 就诊, 医生, 医院 or 急诊)");
    }
}

// Each small recipe is judged alone: its own text must name 糖尿病, and problems number the parts
// from 1.
void lintSmallRecipes(const std::string& recipes, const std::string& where, std::vector<std::string>& problems) {
    const auto parts = smallRecipes(recipes);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string which = "small recipe " + std::to_string(i + 1);
        if (addsSugar(parts[i]) && parts[i].find("糖尿病") == std::string::npos) {
            problems.push_back(where + which + " adds sugar and does not name 糖尿病");
        }
        for (const auto& quote : saltWithoutGrams(parts[i])) {
            problems.push_back(where + which + ": salt without grams: " + quote);
        }
    }
}

}  // namespace

std::vector<std::string> lintContentSource(const ContentSource& source) {
    std::vector<std::string> problems;
    const auto keys = layoutKeys(source.layout);
    const BookInfo* book = findBook(source.alias);
    const bool general = book && book->book == Book::General;
    std::set<std::pair<std::string, std::string>> seen;
    for (size_t r = 0; r < source.records.size(); ++r) {
        const auto& record = source.records[r];
        const std::string where = source.file + ":" + std::to_string(source.lines[r]) + ": ";
        // A non-pair row with an empty name is a category heading. Only its first field must be
        // filled, though all its fields are still checked for punctuation.
        const bool categoryRow = source.layout != Layout::Incompatibility && record[1].empty();
        for (size_t i = 0; i < keys.size(); ++i) {
            if (record[i].empty() && !(categoryRow && i > 0)) problems.push_back(where + "empty " + keys[i]);
            if (hasAsciiPunctuation(record[i])) problems.push_back(where + "ASCII punctuation in " + keys[i]);
        }
        if (source.layout == Layout::Incompatibility) {
            if (record[0] == record[1]) problems.push_back(where + "the pair names the same food twice");
            // The reversed pair is checked before inserting, so B/A after A/B and an exact repeat
            // are both reported, once each.
            if (seen.count({record[1], record[0]}) || !seen.insert({record[0], record[1]}).second) {
                problems.push_back(where + "duplicate pair " + record[0] + "/" + record[1]);
            }
            continue;
        }
        if (categoryRow) continue;
        // The key is category and name together, so one name under two categories passes.
        if (!seen.insert({record[0], record[1]}).second) {
            problems.push_back(where + "duplicate category and name " + record[0] + "/" + record[1]);
        }
        if (source.layout == Layout::Therapy) {
            if (!hasAmount(record[2])) problems.push_back(where + "ingredients without amounts");
            lintTherapyCautions(record, general, where, problems);
        }
        if (source.layout == Layout::Food) {
            // One problem for each of these words that field 2 lacks.
            for (const char* word : {"每100克", "能量", "蛋白质", "脂肪", "碳水化合物", "膳食纤维"}) {
                if (record[2].find(word) == std::string::npos) {
                    problems.push_back(where + "nutrients lack " + word);
                }
            }
            lintSmallRecipes(record[5], where, problems);
        }
    }
    return problems;
}

}  // namespace soravel
