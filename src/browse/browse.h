// Browsing the current database: the category tree, the entry panels,
// stepping through records and search.
#pragma once

namespace soravel {

void buildCategoryTree();
void treeSelectionChanged();
void showTherapyRecord(int recordNumber);
void showFoodRecord(int recordNumber);
void showNextRecord();
void showPreviousRecord();

// Writes the current record's fields into the therapy or the food panel.
void fillTherapyPanel();
void fillFoodPanel();

// A top-level item of the tree; an index outside the tree counts as one too.
bool isCategoryItem(int item);

}  // namespace soravel
