#include "browse/browse.h"
#include "data/main_state.h"
#include "forms/names.h"
#include "platform/record_store.h"
#include "platform/toolkit.h"

namespace soravel {

namespace {

constexpr int kClosedBook = 1, kOpenBook = 0, kHalfOpenBook = 2, kLyingOpenBook = 3;

int addCategoryItem(const std::string& category, int number) {
    return addItem(ui::kMainWindow, ui::kCategoryTree, -1, category, kClosedBook, kOpenBook, number);
}

void addEntryItem(int category, const std::string& name, int number) {
    addItem(ui::kMainWindow, ui::kCategoryTree, category, name, kHalfOpenBook, kLyingOpenBook, number);
}

}  // namespace

// One pass over the records: a category item per run of equal field 1, an
// entry item per record with a name. The walk counts record numbers itself.
void buildCategoryTree() {
    clearItems(ui::kMainWindow, ui::kCategoryTree);
    goFirst();
    const int count = recordCount();
    if (count == 0) return;
    std::string previousCategory = readField(1);
    addCategoryItem(previousCategory, 1);
    if (const std::string name = readField(2); !name.empty()) addEntryItem(0, name, 1);
    int categoryItem = 0;
    for (int i = 1; i < count; ++i) {
        skipRecords(1);
        std::string category = readField(1);
        if (category != previousCategory) {
            addCategoryItem(category, i + 1);
            previousCategory = std::move(category);
            expandItem(ui::kMainWindow, ui::kCategoryTree, categoryItem);
            categoryItem = itemCount(ui::kMainWindow, ui::kCategoryTree) - 1;
        }
        if (const std::string name = readField(2); !name.empty()) addEntryItem(categoryItem, name, i + 1);
    }
    expandItem(ui::kMainWindow, ui::kCategoryTree, categoryItem);
}

void refreshCategoryTree() {
    buildCategoryTree();
    const MainState& state = mainState();
    if (state.selectedItemBook == state.book) selectItemQuietly(ui::kMainWindow, ui::kCategoryTree, state.selectedItem);
}

}  // namespace soravel
