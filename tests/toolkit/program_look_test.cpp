// The program's look: Qt's own texts in Chinese, and the information
// window's values legible on its background.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <cmath>

#include "forms/forms.h"
#include "forms/names.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit_internal.h"

namespace soravel {
namespace {

double luminance(const QColor& color) {
    auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(ProgramLook, QtSpeaksChineseAndInformationValuesReadClearly) {
    driver::startToolkit();
    applyProgramLook();
    // A box's right-click menu and a dialog's standard button.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "复制(&C)");
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "取消");

    const QColor background = QApplication::palette().color(QPalette::Window);
    for (const ControlDef& c : informationForm().controls) {
        if (c.kind != ControlKind::Label || !c.textColor) continue;
        const QColor ink(c.textColor->red, c.textColor->green, c.textColor->blue);
        EXPECT_GE(contrast(ink, background), 4.5) << c.name;
    }
}

}  // namespace
}  // namespace soravel
