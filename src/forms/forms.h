// The program's window definitions.
#pragma once

#include "platform/form.h"

namespace soravel {

// A window's form, before its controls.
FormDef window(std::string id, std::string caption, int left, int top, int width, int height);

// One control of a form; the look is set on the result where it differs.
ControlDef control(std::string name, ControlKind kind, std::string parent, int left, int top, int width, int height,
                   std::string caption = {}, bool visible = true);

FormDef mainForm();
FormDef incompatibilityForm();
FormDef informationForm();
FormDef printForm();
FormDef aboutForm();
FormDef termsForm();
FormDef findForm();

// Registers every window definition with the toolkit.
void registerForms();

}  // namespace soravel
