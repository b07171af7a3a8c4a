#include "forms/forms.h"

#include "platform/toolkit.h"

namespace soravel {

FormDef window(std::string id, std::string caption, int left, int top, int width, int height) {
    FormDef form;
    form.id = std::move(id);
    form.caption = std::move(caption);
    form.left = left;
    form.top = top;
    form.width = width;
    form.height = height;
    return form;
}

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
    registerForm(findForm());
}

}  // namespace soravel
