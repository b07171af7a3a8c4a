// Between the files of the reading feature.
#pragma once

namespace soravel {

bool isZoomStep(int percent);
// The history and the favourites from the settings read, and the history
// back into them.
void loadHistory();
void keepHistory();
void loadFavourites();
// Shows "收藏本条" checked while the entry shown is a favourite.
void markFavourite();

}  // namespace soravel
