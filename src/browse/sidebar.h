// The sidebar: each book's picture button folds the sidebar under it, sets
// the panels and bars for that book, makes its database current and rebuilds
// the tree.
#pragma once

#include "data/catalogue.h"

namespace soravel {

// Shows a book of the sidebar (not the clashes). A switch to another book
// first asks before dropping a pending edit; false when the reader keeps it.
bool showBook(Book book);
// Places the sidebar's buttons and tree anew for the sidebar's present height.
void fitSidebar();

}  // namespace soravel
