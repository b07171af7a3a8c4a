/*
 * Helpers that build form and control definitions, share a column's extra height, and give
 * controls the names screen readers use. programForms builds every window and names its controls,
 * and registerForms hands each one to the toolkit.
 */
#include "forms/forms.h"

#include <algorithm>

#include "toolkit/toolkit.h"

namespace soravel {

namespace {

// The first control with the name, or null. shareHeight and nameForReaders use the result without
// checking, so the names they pass must exist in the form.
ControlDef* find(FormDef& form, const std::string& name) {
    auto it =
        std::find_if(form.controls.begin(), form.controls.end(), [&](const ControlDef& c) { return c.name == name; });
    return it == form.controls.end() ? nullptr : &*it;
}

// A caption as a name: without the colon that leads to its box, nor blanks.
std::string asName(std::string text) {
    // Trailing full-width colons, then colons, then spaces are removed, so "名称：" becomes "名称".
    for (const std::string end : {"：", ":", " "}) {
        while (text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0) {
            text.resize(text.size() - end.size());
        }
    }
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// Half-open intervals, so controls whose edges only touch do not overlap.
bool overlaps(int start, int length, int otherStart, int otherLength) {
    return start < otherStart + otherLength && otherStart < start + length;
}

// The label of the box: the nearest on its left in its row, else the nearest
// above it in its column; empty for none.
std::string labelOf(const FormDef& form, const ControlDef& box) {
    const ControlDef* beside = nullptr;
    const ControlDef* above = nullptr;
    for (const ControlDef& c : form.controls) {
        if (c.kind != ControlKind::Label || c.parent != box.parent || c.caption.empty()) continue;
        if (c.left < box.left && overlaps(c.top, c.height, box.top, box.height)) {
            if (!beside || c.left > beside->left) beside = &c;
        } else if (c.top + c.height <= box.top && overlaps(c.left, c.width, box.left, box.width)) {
            if (!above || c.top > above->top) above = &c;
        }
    }
    if (beside) return asName(beside->caption);
    return above ? asName(above->caption) : std::string();
}

}  // namespace

// Every other member keeps the default FormDef gives it.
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

// Replaces the whole stretch, so shares set before this call are lost.
ControlDef stretched(ControlDef def, Stretch stretch) {
    def.stretch = stretch;
    return def;
}

// Each share is the box's height over the column's total, so the shares add up to 1. Heights 56,
// 56, 80 and 128 (320 in all) give 0.175, 0.175, 0.25 and 0.4. Only height and column change; the
// width share stays.
void shareHeight(FormDef& form, std::initializer_list<const char*> column) {
    double total = 0;
    for (const char* name : column) total += find(form, name)->height;
    for (const char* name : column) {
        ControlDef* box = find(form, name);
        box->stretch.height = box->height / total;
        box->stretch.column = true;
    }
}

// Boxes, lists and browsers take their label's text, else their parent's caption, else the
// window's caption. Every other kind except labels, lines and hyperlinks takes its own caption. A
// name already set is never replaced.
void nameForReaders(FormDef& form) {
    for (ControlDef& c : form.controls) {
        if (!c.accessibleName.empty()) continue;
        switch (c.kind) {
            case ControlKind::Label:  // a label is read by its own text
            case ControlKind::Line:
            case ControlKind::Hyperlink:
                break;
            case ControlKind::EditBox:
            case ControlKind::MemoBox:
            case ControlKind::List:
            case ControlKind::ResultList:
            case ControlKind::Browser: {
                std::string name = labelOf(form, c);
                // The parent must name a control of the form, as find's result is not checked.
                if (name.empty() && !c.parent.empty()) name = asName(find(form, c.parent)->caption);
                if (name.empty()) name = asName(form.caption);
                c.accessibleName = name;
                break;
            }
            default:
                c.accessibleName = asName(c.caption);
                break;
        }
    }
}

// nameForReaders runs on each form once it is built, so each registered form carries the names.
std::vector<FormDef> programForms() {
    std::vector<FormDef> forms = {mainForm(),      incompatibilityForm(), informationForm(), printForm(),
                                  aboutForm(),     termsForm(),           findForm(),        helpForm(),
                                  favouritesForm()};
    forms.push_back(chartForm());
    forms.push_back(rankingForm());
    forms.push_back(compareForm());
    for (FormDef& form : forms) nameForReaders(form);
    return forms;
}

// Builds the forms anew on each call.
void registerForms() {
    for (const FormDef& form : programForms()) registerForm(form);
}

}  // namespace soravel
