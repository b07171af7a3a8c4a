// The content rules that need several books at once.
#pragma once

#include <string>
#include <vector>

#include "data/content_source.h"
#include "other_names.h"

namespace soravel {

// What the rules across books find, one line each "FILE:LINE: what":
// - a dish named in the remedies or the dishes with other ingredients than
//   under the same name elsewhere in them;
// - with the foods and a therapy book among the sources, an ingredient named
//   in three or more of their recipes that no food covers. A food covers an
//   ingredient when one of its names (those in its title and their other names
//   in `otherNames`, which may be null) is contained in the ingredient or
//   contains it (山药 covers 鲜山药, 食盐 covers 盐), unless the containment
//   passes through a name the table keeps distinct from it (萝卜 does not
//   cover 胡萝卜).
std::vector<std::string> lintAcrossBooks(const std::vector<ContentSource>& sources, const OtherNames* otherNames);

}  // namespace soravel
