// Every user action that writes the notebook, as the driver's steps that reach
// it in a freshly started program and the one step that writes: the table the
// undo, crash and failed-write tests all run.
//
// The steps expect a notebook whose tree opens with category K (item 0) and
// three entries under it (items 1 to 3), and a later category; 导入 reads
// "import.toml" from the current directory, and 复制 copies the general book's
// first entry.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace soravel::testing {

struct WritingAction {
    const char* id;                  // a name for tests: letters only
    const char* caption;             // what 撤销 in the menu 编辑 names afterwards; empty for undo and redo
    std::vector<std::string> steps;  // driver lines; questions and input boxes get answers queued
    std::string act;                 // the driver line that writes
    // What the user is told when a write fails, "TITLE TEXT"; empty for 导入
    // and 复制, which tell something else when reading the records fails.
    std::string told;
    bool failureEnds;  // a failed save ends the program
    bool stepsWrite;   // the steps write too: undo and redo act on an action
    // What the user is told instead when the automatic backup the action
    // makes first cannot be made and checked; empty where none is made first.
    std::string backupTold = "";
};

const std::vector<WritingAction>& writingActions();
// GoogleTest names a parameter by its id.
inline void PrintTo(const WritingAction& action, std::ostream* out) {
    *out << action.id;
}
// The action with `id`; the table must hold it.
const WritingAction& writingAction(const std::string& id);

}  // namespace soravel::testing
