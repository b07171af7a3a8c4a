#include "browse/browse.h"
#include "data/main_state.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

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
    // An entry item for nearly every record, and a few category items.
    reserveItems(ui::kMainWindow, ui::kCategoryTree, count + count / 16);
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

int shownNotebookItem() {
    return mainState().book == Book::Personal ? selectedItem(ui::kMainWindow, ui::kCategoryTree) : -1;
}

int itemOfRecord(int record, bool named) {
    const auto data = [](int item) { return itemData(ui::kMainWindow, ui::kCategoryTree, item); };
    // Items stand in record order: the first item of the record, or of a later one.
    int low = 0, high = itemCount(ui::kMainWindow, ui::kCategoryTree);
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (data(middle) < record) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (named) {
        // A run's first record has its category item before its entry item.
        for (int item = low; item < itemCount(ui::kMainWindow, ui::kCategoryTree) && data(item) == record; ++item) {
            if (!isCategoryItem(item)) return item;
        }
        return -1;
    }
    int item = low < itemCount(ui::kMainWindow, ui::kCategoryTree) && data(low) == record ? low : low - 1;
    while (item >= 0 && !isCategoryItem(item)) --item;
    return item;
}

}  // namespace soravel
