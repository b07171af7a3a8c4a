// The incompatibility window: paging through the pairs of "xksj" and finding
// the pairs that involve a typed food.
#pragma once

namespace soravel {

void incompatibilityWindowCreated();
// Closes the clashes; the main window's wiring then shows a book again.
void incompatibilityWindowDestroyed();
// "查询": also lists every pair naming the food.
void searchIncompatibility();
void continueIncompatibilitySearch();
// Enter in the food box: "查询", or "继续查询" while "查询" is disabled.
void searchTypedFood();
// A new food typed: the next search starts from the first pair again.
void foodTyped();
void firstIncompatibility();
void previousIncompatibility();
void nextIncompatibility();
void closeIncompatibilityWindow();
// Shows the pair of the list's row `row` (every pair of the food searched for).
void showListedPair(int row);
// Shows the pair of record `record` in the open window.
void showIncompatibilityRecord(int record);

}  // namespace soravel
