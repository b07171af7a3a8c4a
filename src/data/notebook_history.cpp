#include "data/notebook_history.h"

#include <algorithm>
#include <vector>

#include "data/auto_backup.h"
#include "data/personal_book.h"
#include "store/record_store.h"

namespace soravel {

namespace {

// An action as the records it changed: from index `at`, `before` became
// `after`. Records in front of and behind the change are not kept, so a long
// history of small actions stays small.
struct Step {
    std::string caption;
    size_t at = 0;
    Records before, after;
    int selectedBefore = -1;  // the tree item selected when the action was taken
    int selectedAfter = -1;   // the one selected when it was undone
};

std::vector<Step> undoSteps, redoSteps;
std::vector<std::function<void()>> listeners;

Step changeBetween(const Records& before, const Records& after) {
    size_t front = 0;
    while (front < before.size() && front < after.size() && before[front] == after[front]) ++front;
    size_t back = 0;
    while (back < before.size() - front && back < after.size() - front &&
           before[before.size() - 1 - back] == after[after.size() - 1 - back]) {
        ++back;
    }
    Step step;
    step.at = front;
    step.before.assign(before.begin() + static_cast<long>(front), before.end() - static_cast<long>(back));
    step.after.assign(after.begin() + static_cast<long>(front), after.end() - static_cast<long>(back));
    return step;
}

// Replaces `from`, found at `at`, with `to` in one transaction; the first
// write of a day is backed up first, as an action's is.
bool replaceChange(size_t at, const Records& from, const Records& to) {
    makeFirstAutoBackupOfDay();
    const auto current = readAllRecords();
    if (!current || current->size() < at + from.size() ||
        !std::equal(from.begin(), from.end(), current->begin() + static_cast<long>(at))) {
        return false;
    }
    Records desired(current->begin(), current->begin() + static_cast<long>(at));
    desired.insert(desired.end(), to.begin(), to.end());
    desired.insert(desired.end(), current->begin() + static_cast<long>(at + from.size()), current->end());
    Transaction transaction;
    return transaction.began() && rewriteRecords(*current, desired) && transaction.commit();
}

}  // namespace

bool recordNotebookAction(const std::string& caption, int selected, const std::function<bool()>& writes) {
    // A backup that fails does not stop the reader's work; the next write tries again.
    makeFirstAutoBackupOfDay();
    const auto before = readAllRecords();
    if (!before) return false;
    {
        Transaction transaction;
        // Writes outside a transaction would each be kept on their own.
        if (!transaction.began() || !writes() || !transaction.commit()) return false;
    }
    const auto after = readAllRecords();
    if (after && *after != *before) {
        Step step = changeBetween(*before, *after);
        step.caption = caption;
        step.selectedBefore = selected;
        undoSteps.push_back(std::move(step));
        redoSteps.clear();
    }
    notebookChanged();
    return true;
}

std::optional<std::string> nextUndo() {
    if (undoSteps.empty()) return std::nullopt;
    return undoSteps.back().caption;
}

std::optional<std::string> nextRedo() {
    if (redoSteps.empty()) return std::nullopt;
    return redoSteps.back().caption;
}

std::optional<int> undoNotebookAction(int selected) {
    if (undoSteps.empty()) return std::nullopt;
    Step& step = undoSteps.back();
    if (!replaceChange(step.at, step.after, step.before)) return std::nullopt;
    step.selectedAfter = selected;
    redoSteps.push_back(std::move(step));
    undoSteps.pop_back();
    notebookChanged();
    return redoSteps.back().selectedBefore;
}

std::optional<int> redoNotebookAction() {
    if (redoSteps.empty()) return std::nullopt;
    Step& step = redoSteps.back();
    if (!replaceChange(step.at, step.before, step.after)) return std::nullopt;
    undoSteps.push_back(std::move(step));
    redoSteps.pop_back();
    notebookChanged();
    return undoSteps.back().selectedAfter;
}

void clearNotebookHistory() {
    undoSteps.clear();
    redoSteps.clear();
}

void addNotebookListener(std::function<void()> listener) {
    listeners.push_back(std::move(listener));
}

void notebookChanged() {
    for (const auto& listener : listeners) listener();
}

}  // namespace soravel
