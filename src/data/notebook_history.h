// Every write to the personal book as one recorded action: one transaction,
// preceded by the day's automatic backup, kept for undo and redo until the
// program ends, and announced to whoever listens for changes of the book.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace soravel {

// Runs one action's writes on the current database, the personal book, as one
// transaction and records it for undo under `caption` (the toolbar caption of
// the action), with `selected`, the tree item selected when it was taken (-1
// for none). False, with nothing changed, when a write failed.
bool recordNotebookAction(const std::string& caption, int selected, const std::function<bool()>& writes);

// The captions of the actions undo and redo would act on.
std::optional<std::string> nextUndo();
std::optional<std::string> nextRedo();

// Put the current database, the personal book, back as it was before the last
// action, or as it was after the last undone one, in one transaction. An undo
// gives the item selected when the action was taken and keeps `selected`, the
// one selected now, for the redo to give. Nothing when the write failed or the
// records are not as the history knows them, and then nothing changed.
std::optional<int> undoNotebookAction(int selected);
std::optional<int> redoNotebookAction();

// A restore replaces the book from outside: what came before is no longer undone.
void clearNotebookHistory();

// Runs `listener` after every committed change of the personal book: an
// action, an undo, a redo, a restore of an automatic backup.
void addNotebookListener(std::function<void()> listener);
void notebookChanged();

}  // namespace soravel
