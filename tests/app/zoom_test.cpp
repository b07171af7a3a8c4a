// The whole program follows the zoom: every window at every zoom step, at its
// least size and maximised, shows each of its texts in full, and the letters
// of a menu, a label, a sidebar button and a message box grow with the zoom.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "fixtures.h"
#include "forms/names.h"
#include "program_run.h"
#include "reading/reading.h"
#include "test_directory.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"

namespace soravel {
namespace {

using namespace ui;
using Notes = std::vector<std::string>;

// The menu items that open the other windows.
const std::vector<std::pair<Name, Name>> kOpeners = {
    {kClashMenu, kClashItem},
    {kPrintMenu, kPrintOutputItem},
    {kFileMenu, kInformationItem},
    {kHelpMenu, kAboutItem},
    {kHelpMenu, kTermsItem},
    {kHelpMenu, kHelpItem},
    {kFavouritesMenu, kMyFavouritesItem},
    {kFindMenu, kFindEverythingItem},
};

// The main window shows a different panel and bars for each of these books.
const std::vector<Name> kBookButtons = {kGeneralBookButton, kFoodBookButton, kPersonalBookButton};

void noteClipped(const std::string& window, const std::string& when, Notes& notes) {
    std::vector<std::string> names;
    std::string error;
    driver::clippedTexts(window, names, error);
    for (const std::string& name : names) notes.push_back(window + " " + when + ": " + name);
}

// The window at its least size, then maximised when it may be.
void walkSizes(const std::string& window, const std::string& when, Notes& notes) {
    std::string error;
    driver::resizeWindow(window, 1, 1, error);
    driver::settle();
    noteClipped(window, when + " least", notes);
    driver::maximizeWindow(window, error);
    driver::settle();
    noteClipped(window, when + " maximised", notes);
    driver::resizeWindow(window, 1, 1, error);
}

TEST(Zoom, NoWindowClipsATextAtAnyStep) {
    testing::TestDirectory dir;
    ASSERT_TRUE(testing::buildFixtures({"data", "xksj"}));
    const testing::ProgramRun run = testing::runProgram([](Notes& notes) {
        if (!testing::select(4)) return false;
        for (const auto& [menu, item] : kOpeners) {
            if (!testing::clickMenu(menu, item)) return false;
        }
        zoomToNormal();
        for (int step = 0;; zoomIn()) {
            if (zoom() == step) break;
            step = zoom();
            const std::string when = std::to_string(step) + " %";
            // As the step left it, before any resize, and then at either size.
            noteClipped(kMainWindow, when, notes);
            for (Name book : kBookButtons) {
                if (!testing::click(book)) return false;
                walkSizes(kMainWindow, when + " " + book, notes);
            }
            for (const std::string& window : driver::openWindows()) {
                if (window != kMainWindow) walkSizes(window, when, notes);
            }
        }
        return true;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.notes, Notes{});
}

TEST(Zoom, LettersOfMenusLabelsSidebarAndMessagesGrow) {
    testing::TestDirectory dir;
    ASSERT_TRUE(testing::buildFixtures({"data"}));
    const testing::ProgramRun run = testing::runProgram([](Notes& notes) {
        auto letters = [] {
            std::vector<int> pixels(3);
            std::string error;
            driver::fontPixels(kMainWindow, "menu", pixels[0], error);
            driver::fontPixels(kMainWindow, kSearchedBookLabel, pixels[1], error);
            driver::fontPixels(kMainWindow, kGeneralBookButton, pixels[2], error);
            QMessageBox box(QMessageBox::Information, "Soravel", "?");
            pixels.push_back(box.findChild<QLabel*>()->font().pixelSize());
            return pixels;
        };
        const std::vector<int> normal = letters();
        zoomIn();
        zoomIn();
        zoomIn();
        driver::settle();
        const std::vector<int> larger = letters();
        for (size_t i = 0; i < normal.size(); ++i) {
            // 150 %, as the steps 110 and 125 lead to it.
            if (larger[i] != normal[i] * 3 / 2) {
                notes.push_back(std::to_string(i) + ": " + std::to_string(normal[i]) + " to " +
                                std::to_string(larger[i]));
            }
        }
        return true;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.notes, Notes{});
}

// Dragging the splitter right of the sidebar widens the sidebar, its buttons
// and tree, and the window; what lies right of it moves over, and the drag
// stops at the splitter's reach.
TEST(Zoom, SidebarSplitterWidensTheSidebar) {
    testing::TestDirectory dir;
    ASSERT_TRUE(testing::buildFixtures({"data"}));
    const testing::ProgramRun run = testing::runProgram([](Notes& notes) {
        QWidget* handle = findControl(kMainWindow, kSidebarSplitter);
        if (!handle) return false;
        auto drag = [&](int pixels) {
            const QPoint middle = handle->rect().center();
            QTest::mousePress(handle, Qt::LeftButton, {}, middle);
            QTest::mouseMove(handle, middle + QPoint(pixels, 0));
            QTest::mouseRelease(handle, Qt::LeftButton, {}, middle + QPoint(pixels, 0));
            driver::settle();
            auto width = [](Name control) { return std::to_string(driver::geometry(kMainWindow, control).width); };
            notes.push_back(std::to_string(splitPosition(kMainWindow)) + " " + width(kSidebar) + " " +
                            width(kCategoryTree) + " " + width(kGeneralBookButton) + " " +
                            std::to_string(driver::geometry(kMainWindow, kFoodGroup).left) + " " +
                            std::to_string(driver::geometry(kMainWindow, "").width));
        };
        drag(100);
        drag(-40);
        drag(1000);
        return true;
    });
    ASSERT_TRUE(run.finished);
    // The window at its least size keeps to it.
    EXPECT_EQ(run.notes, (Notes{"100 268 268 268 300 900", "60 228 228 228 260 860", "432 600 600 600 632 1232"}));
}

}  // namespace
}  // namespace soravel
