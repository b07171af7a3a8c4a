// The sidebar's four switches: each folds the sidebar under its button, sets
// the panels and bars for its database, makes it current and rebuilds the tree.
#pragma once

namespace soravel {

void switchToGeneralDatabase();   // "data"
void switchToFoodDatabase();      // "swsj"
void switchToDishDatabase();      // "slys"
void switchToPersonalDatabase();  // "wdsj"

}  // namespace soravel
