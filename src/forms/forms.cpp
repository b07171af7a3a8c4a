#include "forms/forms.h"

#include "platform/toolkit.h"

namespace soravel {

ControlDef control(std::string name, ControlKind kind, std::string parent, int left, int top, int width, int height,
                   std::string caption, bool visible) {
    ControlDef def;
    def.name = std::move(name);
    def.kind = kind;
    def.parent = std::move(parent);
    def.left = left;
    def.top = top;
    def.width = width;
    def.height = height;
    def.caption = std::move(caption);
    def.visible = visible;
    return def;
}

void registerForms() {
    registerForm(mainForm());
    registerForm(incompatibilityForm());
    registerForm(informationForm());
    registerForm(printForm());
    registerForm(aboutForm());
    registerForm(termsForm());
}

}  // namespace soravel
