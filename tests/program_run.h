// The real program, started fresh in a child process of the test on the
// offscreen platform: a test may fail the disk under it, or see it crash,
// without being taken down with it. Every question is answered Yes (or as the
// test says) and every input box with "新".
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "forms/names.h"
#include "toolkit/toolkit.h"

namespace soravel::testing {

struct ProgramRun {
    bool finished = false;               // the steps ran to their end and the child exited normally
    bool ended = false;                  // the program ended itself
    std::vector<std::string> errors;     // the error messages shown, each "TITLE TEXT"
    std::vector<std::string> questions;  // the questions asked
    std::vector<std::string> notes;      // what the steps noted for the test
};

// Runs `steps` in the child once the main window is up; they return false
// when one of them could not be taken.
ProgramRun runProgram(const std::function<bool(std::vector<std::string>& notes)>& steps,
                      Answer questions = Answer::Yes);

// A user's steps on the main window; false for an unknown control or a bad
// index.
bool click(const std::string& control);
bool clickToolbar(const std::string& toolbar, int button);
bool clickToolbar(ui::EditAction action);
bool clickToolbar(ui::MainTool tool);
bool select(int item);
bool type(const std::string& box, const std::string& text);
bool clickMenu(const std::string& menu, const std::string& item);
// One of the driver's lines for these steps ("click", "toolbar", "select",
// "type", "menu"), or "answer" queuing a dialog's answer, taken as the driver
// takes it; words are separated by single spaces and never quoted.
bool takeStep(const std::string& line);

}  // namespace soravel::testing
