// Browsing the current database: the category tree, the entry panels,
// stepping through records and search.
#pragma once

#include <string>

namespace soravel {

void buildCategoryTree();
void treeSelectionChanged();
void showTherapyRecord(int recordNumber);
void showFoodRecord(int recordNumber);
void showNextRecord();
void showPreviousRecord();

// Write the current record's fields into, or empty, the therapy or the food panel.
void fillTherapyPanel();
void fillFoodPanel();
void clearTherapyPanel();
void clearFoodPanel();

void searchEntry();
// The test both searches run on a record: the current record's field, trimmed,
// matches the typed text, already trimmed.
bool fieldMatches(int field, const std::string& text);
// Goes to the first record whose field matches; after the last when none does.
bool findFirstMatch(int field, const std::string& text);

// A top-level item of the tree; an index outside the tree counts as one too.
bool isCategoryItem(int item);

}  // namespace soravel
