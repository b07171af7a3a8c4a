// The program's window definitions.
#pragma once

#include <initializer_list>
#include <vector>

#include "toolkit/form.h"

namespace soravel {

// A window's form, before its controls.
FormDef window(std::string id, std::string caption, int left, int top, int width, int height);

// One control of a form; the look is set on the result where it differs.
ControlDef control(std::string name, ControlKind kind, std::string parent, int left, int top, int width, int height,
                   std::string caption = {}, bool visible = true);

// The control with the stretch shares given.
ControlDef stretched(ControlDef def, Stretch stretch);
// The long-text boxes named, one under the other, share their parent's extra
// height in proportion to their heights; their labels move down with them.
void shareHeight(FormDef& form, std::initializer_list<const char*> column);
// Gives every box, button and frame the name a screen reader calls it by:
// its caption, or the text of the label beside it, above it, of its frame or
// of its window. A name the form gives stays.
void nameForReaders(FormDef& form);

FormDef mainForm();
FormDef incompatibilityForm();
FormDef informationForm();
FormDef printForm();
FormDef aboutForm();
FormDef termsForm();
FormDef findForm();
FormDef helpForm();
FormDef favouritesForm();
FormDef chartForm();
FormDef rankingForm();
FormDef compareForm();

// Every window of the program, its controls named for readers.
std::vector<FormDef> programForms();
// Registers every window of programForms() with the toolkit.
void registerForms();

}  // namespace soravel
