/*
 * Builds the fixed-size about window from labels placed by pixel. Every label starts black; songti
 * gives some of them a set font family, size, weight and colour. The two empty labels only take up
 * the room above and below the author lines.
 */
#include "forms/forms.h"
#include "forms/names.h"
#include "version.h"

namespace soravel {

namespace {

// The caption defaults to empty, which the two spacer labels rely on.
ControlDef label(std::string name, int left, int top, int width, int height, std::string caption = {}) {
    ControlDef def = control(std::move(name), ControlKind::Label, "", left, top, width, height, std::move(caption));
    def.textColor = Rgb{0, 0, 0};
    return def;
}

// Returns the control changed only in font family, pixel size, weight and text colour, so it can
// wrap any label call.
ControlDef songti(ControlDef def, int pixels, bool bold, Rgb color) {
    def.fontFamily = "宋体";
    def.fontPixels = pixels;
    def.bold = bold;
    def.textColor = color;
    return def;
}

}  // namespace

FormDef aboutForm() {
    constexpr Rgb kBlue{0, 0, 255}, kBlack{0, 0, 0};
    FormDef form = window(ui::kAboutWindow, "关于Soravel", 50, 50, 382, 250);
    // The leading spaces place the texts towards the middle of the window.
    form.controls = {
        songti(label(ui::kAboutTitle, 0, 0, 376, 80, "  Soravel"), 32, true, kBlue),
        songti(label(ui::kAboutVersion, 0, 80, 384, 24, std::string("          V ") + kProgramVersion), 24, true,
               kBlue),
        label(ui::kAboutSpaceAbove, 0, 104, 376, 32),
        label(ui::kAboutAuthor, 0, 136, 376, 16, "                    作者：Soravel 家庭食疗编写组"),
        label(ui::kAboutMail, -8, 152, 384, 16, "                      电子邮件：soravel@example.com"),
        // As tall as its large letters, about the same middle.
        songti(label(ui::kAboutMaker, 0, 165, 376, 22, "        Soravel 工作室 制作并维护"), 19, false, kBlack),
        label(ui::kAboutSpaceBelow, 0, 187, 376, 45),
    };
    // None of these labels gets an accessible name, since nameForReaders leaves labels to be read
    // by their own text.
    return form;
}

}  // namespace soravel
