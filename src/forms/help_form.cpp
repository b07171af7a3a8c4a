#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

FormDef helpForm() {
    FormDef form = window(ui::kHelpWindow, "Soravel帮助", 60, 40, 640, 560);
    form.resizable = true;
    // The page is compiled into the program, so the help opens wherever it runs.
    ControlDef page = control(ui::kHelpPage, ControlKind::Browser, "", 0, 0, 640, 560);
    page.address = "qrc:/soravel/help.html";
    page.zooms = true;
    page.stretch = {0, 0, 1, 1};
    form.controls = {page};
    return form;
}

}  // namespace soravel
