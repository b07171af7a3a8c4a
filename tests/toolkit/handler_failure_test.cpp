// A handler that throws has not done its work: the reader is told so in a
// message, and the program goes on answering its events.
#include <gtest/gtest.h>

#include <stdexcept>

#include "forms/forms.h"
#include "scripted_dialogs.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace soravel {
namespace {

TEST(HandlerFailure, EndsInAMessageAndTheProgramGoesOn) {
    driver::startToolkit();
    testing::ScriptedDialogs dialogs;
    setDialogHook(&dialogs);
    FormDef form = window("throwing", "", 0, 0, 200, 100);
    form.controls = {control("go", ControlKind::Button, "", 10, 10, 80, 24, "go")};
    registerForm(form);
    int runs = 0;
    bindEvent("throwing", "go", Event::Click, [&](int) {
        ++runs;
        throw std::runtime_error("broken");
    });
    loadWindow("throwing", "");
    std::string error;
    for (int click = 0; click < 2; ++click) ASSERT_TRUE(driver::click("throwing", "go", error)) << error;
    EXPECT_EQ(runs, 2);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    for (const auto& shown : dialogs.shown) {
        EXPECT_EQ(shown.message, MessageKind::Error);
        EXPECT_EQ(shown.text, kUnexpectedFailure);
    }
    EXPECT_FALSE(programEnded());
    setDialogHook(nullptr);
}

}  // namespace
}  // namespace soravel
