// What the driver counts as a clipped text: a table of controls, each given
// room enough for its text or too little, in one window.
#include <gtest/gtest.h>

#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace soravel {
namespace {

struct Case {
    ControlKind kind;
    int width, height;
    const char* caption;
    bool clipped;
};

const Case kCases[] = {
    {ControlKind::Label, 100, 16, "您查询的数据库", false},
    {ControlKind::Label, 60, 16, "您查询的数据库", true},  // too narrow
    {ControlKind::Label, 100, 8, "您查询的数据库", true},  // too low
    {ControlKind::Label, 64, 16, "食品名称：", false},     // a full-width colon's empty half may overhang
    {ControlKind::Button, 56, 24, "保存", false},
    {ControlKind::Button, 20, 24, "上一条", true},
    {ControlKind::CheckBox, 120, 20, "家庭食疗食物", false},
    {ControlKind::CheckBox, 60, 20, "家庭食疗食物", true},
    {ControlKind::EditBox, 100, 20, "", false},
    {ControlKind::EditBox, 100, 10, "白菜", true},
    {ControlKind::GroupBox, 200, 40, "食疗查询：", false},
    {ControlKind::GroupBox, 40, 40, "食疗查询：", true},
    {ControlKind::PictureButton, 168, 15, "家庭食疗数据库", false},
    {ControlKind::PictureButton, 60, 15, "家庭食疗数据库", true},
};

TEST(Clipped, NamesTheTextsThatDoNotFit) {
    driver::startToolkit();
    FormDef form;
    form.id = "clip";
    form.width = 300;
    form.height = 30 * int(std::size(kCases));
    std::vector<std::string> expected;
    for (size_t i = 0; i < std::size(kCases); ++i) {
        const Case& c = kCases[i];
        ControlDef def;
        def.name = "control" + std::to_string(i);
        def.kind = c.kind;
        def.top = 30 * int(i);
        def.width = c.width;
        def.height = c.height;
        def.caption = c.caption;
        form.controls.push_back(def);
        if (c.clipped) expected.push_back(def.name);
    }
    registerForm(form);
    loadWindow(form.id, "none");  // owned by no window: closing it would not end the test's toolkit
    driver::settle();
    std::vector<std::string> names;
    std::string error;
    ASSERT_TRUE(driver::clippedTexts(form.id, names, error));
    EXPECT_EQ(names, expected);
    closeWindow(form.id);
}

}  // namespace
}  // namespace soravel
