// 阅读版式: the entry the panel shows, as one page in its place. The panel
// comes back while an edit of the notebook is begun.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/main_state.h"

namespace soravel {

void setReadingLayout(bool on);
bool readingLayout();
// Shows the page or the panel, as the layout and the edit say.
void placeReadingPage();
// The panel's texts changed: the page shows them when next refreshed.
void panelChanged();
// Shows the panel's entry on the page, if it changed and the page is shown.
void refreshReadingPage();
// A link of the page, by its number in page order, opens its entry.
void followReadingLink(int link);
// The page of the entry the panel shows, as printing and PDF take it.
std::string readingPageHtml();

// What the page shows when no entry is: the favourites and the entries read
// last, newest first.
struct ReadingLists {
    std::vector<NamedEntry> favourites;
    std::vector<NamedEntry> recent;
};
void setReadingListsSource(std::function<ReadingLists()> source);
// What the link 与其他食物比较 under a food's chart does with the food.
void setComparisonOpener(std::function<void(const std::string& food)> opener);

}  // namespace soravel
