#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "browse/browse.h"
#include "data/main_state.h"
#include "data/text_rules.h"
#include "find/find.h"
#include "forms/names.h"
#include "text/text_match.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using namespace ui;

constexpr size_t kMostOffered = 20;

// The tree items offered, in the order shown.
std::vector<int>& offered() {
    static std::vector<int> items;
    return items;
}

// The name last chosen from those offered, until the box is typed in again:
// Enter on it opens it rather than searching for its letters.
struct ChosenName {
    Book book;
    int item;
    std::string text;
};
std::optional<ChosenName>& chosenName() {
    static std::optional<ChosenName> chosen;
    return chosen;
}

// An entry opens as every route opens one; a category's item is selected.
void openOffered(int item) {
    if (isCategoryItem(item)) {
        selectItem(kMainWindow, kCategoryTree, item);
    } else {
        showEntryInMainWindow(mainState().book, itemData(kMainWindow, kCategoryTree, item));
    }
}

// How well a name answers what was typed: the same name, then names that
// start with it, then names that hold it, then names whose pinyin matches.
int closeness(const std::string& folded, const std::string& typed) {
    if (folded == typed) return 0;
    if (folded.rfind(typed, 0) == 0) return 1;
    return folded.find(typed) != std::string::npos ? 2 : 3;
}

}  // namespace

std::vector<size_t> namesAnswering(const std::string& typed, const std::vector<std::string>& names) {
    const std::string folded = foldForSearch(typed);
    std::vector<std::pair<int, size_t>> found;  // closeness, name
    // As 查询: other readings count only when no name matches by customary ones.
    for (Readings which : {Readings::Customary, Readings::Every}) {
        for (size_t i = 0; i < names.size(); ++i) {
            if (!names[i].empty() && textMatches(typed, names[i], true, true, which))
                found.push_back({closeness(foldForSearch(names[i]), folded), i});
        }
        if (!found.empty()) break;
    }
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (found.size() > kMostOffered) found.resize(kMostOffered);
    std::vector<size_t> out;
    for (const auto& [close, i] : found) out.push_back(i);
    return out;
}

void suggestNames() {
    const std::string typed = trimSpaces(text(kMainWindow, kQueryBox));
    offered().clear();
    chosenName().reset();
    if (typed.empty()) {
        setCompletions(kMainWindow, kQueryBox, {});
        return;
    }
    std::vector<std::string> items;
    for (int item = 0; item < itemCount(kMainWindow, kCategoryTree); ++item)
        items.push_back(itemText(kMainWindow, kCategoryTree, item));
    std::vector<std::string> texts;
    for (size_t item : namesAnswering(typed, items)) {
        offered().push_back(static_cast<int>(item));
        texts.push_back(items[item]);
    }
    setCompletions(kMainWindow, kQueryBox, texts);
}

void suggestionChosen(int index) {
    if (index < 0 || index >= static_cast<int>(offered().size())) return;
    const int item = offered()[static_cast<size_t>(index)];
    chosenName() = ChosenName{mainState().book, item, itemText(kMainWindow, kCategoryTree, item)};
    openOffered(item);
}

void queryEntered() {
    const auto& chosen = chosenName();
    const bool onChosen = chosen && chosen->book == mainState().book && text(kMainWindow, kQueryBox) == chosen->text &&
                          itemText(kMainWindow, kCategoryTree, chosen->item) == chosen->text;
    if (!onChosen) {
        searchEntry();
    } else if (selectedItem(kMainWindow, kCategoryTree) != chosen->item) {
        openOffered(chosen->item);  // the reader has looked elsewhere meanwhile
    }
}

}  // namespace soravel
