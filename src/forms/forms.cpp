#include "forms/forms.h"
#include "platform/toolkit.h"

namespace soravel {

void registerForms() { registerForm(mainForm()); }

}  // namespace soravel
