// Reading: the zoom, what the program remembers between runs, the entries
// viewed and the reader's favourites.
#pragma once

#include "data/main_state.h"

namespace soravel {

// The zoom steps one at a time, or back to 100 %.
void zoomIn();
void zoomOut();
void zoomToNormal();
// Steps up (positive) or down, staying within the steps.
void zoomBy(int steps);

// At start-up, before the main window shows: the settings are read, and the
// window takes its place and the zoom from them. A missing or damaged
// settings file leaves every default.
void restoreWindow();
// The book shown when the program last closed; the general book when none is
// remembered.
Book rememberedBook();
// Once that book is shown: the history and favourites, and the entry shown
// when the program last closed.
void restoreReading();
// When the main window closes: writes down what restoreReading puts back.
void rememberReading();

// Each time the entry the main window shows changes: it joins the history,
// and the "收藏本条" mark follows it.
void shownEntryChanged();
// Alt+Left and Alt+Right: the entries viewed before and after, across books.
void goBack();
void goForward();

// 阅读版式 on or off; remembered when the main window closes.
void toggleReadingLayout();

// "收藏本条": the entry shown becomes a favourite, or stops being one.
void toggleFavourite();
// The favourites window: its list, opening and removing the chosen one.
void listFavourites();
void openChosenFavourite();
void removeChosenFavourite();

}  // namespace soravel
