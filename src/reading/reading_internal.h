// Between the files of the reading feature.
#pragma once

#include <vector>

#include "data/main_state.h"

namespace soravel {

bool isZoomStep(int percent);
// The history and the favourites from the settings read, and the history
// back into them.
void loadHistory();
void keepHistory();
void loadFavourites();
// Shows "收藏本条" checked while the entry shown is a favourite.
void markFavourite();
// What the reading page's start offers: the favourites, and the entries read
// last, newest first.
std::vector<NamedEntry> favouriteEntries();
std::vector<NamedEntry> recentEntries(int count);

}  // namespace soravel
