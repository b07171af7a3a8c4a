// What the main window shows and what its edit toolbar is doing: one value,
// owned by the main window's wiring and read by its handlers.
#pragma once

#include <optional>

#include "data/catalogue.h"
#include "forms/names.h"

namespace soravel {

struct MainState {
    Book book = Book::General;                 // the book the sidebar shows
    std::optional<ui::EditAction> editAction;  // the edit-toolbar button pressed last; empty until the first
    int selectedItem = 0;                      // the tree item selected last; -1 when none
    Book selectedItemBook = Book::General;     // the book whose tree selectedItem belongs to
    int selectedRecord = 0;                    // the record of the entry selected last
    int shownRecord = 0;                       // the record the entry panel shows; 0 for none
};

// The main window's state; set afresh when the program starts.
MainState& mainState();

}  // namespace soravel
