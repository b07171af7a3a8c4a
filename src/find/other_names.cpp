/*
 * Maps each folded food name to the folded names of its group, built once from the generated flat
 * list in which a null pointer ends each group. namesOfTerm looks a folded term up in that map and
 * gives the term first, then its group's other names.
 */
#include "find/other_names.h"

#include <map>

#include "text/text_match.h"

namespace soravel {

namespace {

// Each folded name with its group's folded names.
const std::map<std::string, std::vector<std::string>>& groupsByName() {
    static const auto byName = [] {
        std::map<std::string, std::vector<std::string>> map;
        std::vector<std::string> group;
        for (const char* name : otherNameGroups()) {
            if (name) {
                group.push_back(foldForSearch(name));
                continue;
            }
            // Each member maps to the whole group; emplace keeps the first group for a name found
            // in two.
            for (const std::string& member : group) map.emplace(member, group);
            group.clear();
        }
        return map;
    }();
    return byName;
}

}  // namespace

std::vector<std::string> namesOfTerm(const std::string& foldedTerm) {
    std::vector<std::string> names{foldedTerm};
    const auto& map = groupsByName();
    if (auto it = map.find(foldedTerm); it != map.end()) {
        for (const std::string& other : it->second) {
            // The term is skipped here because it is already first.
            if (other != foldedTerm) names.push_back(other);
        }
    }
    return names;
}

}  // namespace soravel
