#include "forms/forms.h"
#include "forms/names.h"

namespace soravel {

namespace {

// The terms, one line each; every line takes at most 62 single-byte columns.
const char* const kTermLines[] = {
    "欢迎使用 Soravel 家庭食疗参考书。使用前请您读一读下面几条：",
    "一、书中内容是传统食疗知识的整理，只供家庭日常参考，不是医学",
    "建议，也不能代替医生的诊断和治疗。",
    "二、生病的人、怀孕或哺乳的妇女、对食物过敏的人、长期服药的人，",
    "在照书中的方法调整饮食之前，请先请教医生。",
    "三、身体不适时请及时就医，不要因为查阅本书而耽误治疗。",
    "四、书中的食物相克等说法多来自民间经验，请理性看待。",
    "五、您可以在自己的电脑上安装使用本软件，也可以原样转送亲友；",
    "请不要改动后再发布，也不要拿它买卖。",
    "六、“我的家庭食疗”里的记录属于您本人，请常用“数据备份”留一",
    "份副本。",
    "七、作者尽力让内容准确，但对使用本软件带来的任何后果不承担责",
    "任。",
};

// Columns as the box counts them: a Chinese character or sign takes two.
int columns(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80) count += c < 0x80 ? 1 : 2;
    }
    return count;
}

// The box wraps the text by itself; padding every line with spaces to 70
// columns, wider than the box, makes it wrap where the lines end.
std::string termsText() {
    std::string text;
    for (const std::string line : kTermLines) text += line + std::string(static_cast<size_t>(70 - columns(line)), ' ');
    return text;
}

}  // namespace

FormDef termsForm() {
    FormDef form = window(ui::kTermsWindow, "许可协议", 50, 50, 446, 362);
    ControlDef terms = control(ui::kTermsText, ControlKind::MemoBox, "", 8, 8, 424, 288, termsText());
    terms.readOnly = true;
    // Latin letters and spaces take exactly half a Chinese character here.
    terms.fontFamily = "Noto Sans Mono CJK SC";
    terms.fontPixels = 12;
    form.controls = {terms, control(ui::kTermsCloseButton, ControlKind::Button, "", 184, 304, 56, 24, "同意")};
    form.tabOrder = {ui::kTermsText, ui::kTermsCloseButton};
    return form;
}

}  // namespace soravel
