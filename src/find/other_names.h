// The other names of foods, from content/search/other_names.toml, compiled
// into the program: 红枣 finds 大枣, 土豆 finds 马铃薯.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace soravel {

// Every group's names, each group ended by a null pointer (generated).
std::span<const char* const> otherNameGroups();

// The names of the group the folded term is a name of, folded, the term
// first; only the term when it is no name of a group. A term that only
// contains a name (干姜 holds 姜) is not that name.
std::vector<std::string> namesOfTerm(const std::string& foldedTerm);

}  // namespace soravel
