// The program's window definitions.
#pragma once

#include "platform/form.h"

namespace soravel {

FormDef mainForm();

// Registers every window definition with the toolkit.
void registerForms();

}  // namespace soravel
