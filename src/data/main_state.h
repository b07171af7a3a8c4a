// What the main window shows and what its edit toolbar is doing: one value,
// owned by the main window's wiring and read by its handlers.
#pragma once

#include <optional>
#include <string>

#include "data/catalogue.h"
#include "forms/names.h"

namespace soravel {

// An entry as the reader knows it, lasting while records are inserted and
// moved: its book, its category and its name.
struct NamedEntry {
    Book book = Book::General;
    std::string category;
    std::string name;

    bool operator==(const NamedEntry&) const = default;
};

struct MainState {
    Book book = Book::General;                 // the book the sidebar shows
    std::optional<ui::EditAction> editAction;  // the edit-toolbar button pressed last; empty until the first
    int selectedItem = 0;                      // the tree item selected last; -1 when none
    Book selectedItemBook = Book::General;     // the book whose tree selectedItem belongs to
    int selectedRecord = 0;                    // the record of the entry selected last
    int shownRecord = 0;                       // the record the entry panel shows; 0 for none
    std::optional<NamedEntry> shownEntry;      // the named entry the panel shows; empty when none
};

// The main window's state; set afresh when the program starts.
MainState& mainState();

}  // namespace soravel
