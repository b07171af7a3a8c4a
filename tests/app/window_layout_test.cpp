// The windows that grow: at their form's size every control stands where the
// form puts it; grown to 1600 x 1000 or maximised, no control comes to overlap
// another and every box is larger; at 250 % zoom at the form's size every text
// can still be reached.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <map>
#include <set>

#include "fixtures.h"
#include "forms/names.h"
#include "program_run.h"
#include "test_directory.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"
#include "toolkit/toolkit_internal.h"
#include "toolkit/widgets.h"

namespace soravel {
namespace {

using Notes = std::vector<std::string>;

bool isBox(ControlKind kind) {
    return kind == ControlKind::EditBox || kind == ControlKind::MemoBox || kind == ControlKind::Tree ||
           kind == ControlKind::List || kind == ControlKind::Browser;
}

// The pairs of controls of one parent that overlap.
std::set<std::string> overlaps(const Window& window) {
    std::set<std::string> pairs;
    const auto& controls = window.form().controls;
    for (size_t i = 0; i < controls.size(); ++i) {
        for (size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i].parent != controls[j].parent) continue;
            const QRect a = window.control(controls[i].name)->geometry(),
                        b = window.control(controls[j].name)->geometry();
            if (a.intersects(b)) pairs.insert(controls[i].name + " " + controls[j].name);
        }
    }
    return pairs;
}

void noteNewOverlaps(const Window& window, const std::set<std::string>& layered, const std::string& when,
                     Notes& notes) {
    for (const std::string& pair : overlaps(window)) {
        if (!layered.count(pair)) notes.push_back(window.id() + " " + when + ": " + pair + " overlap");
    }
}

// The height a one-line box has beyond its line of letters.
int room(const QWidget* box) {
    return box->height() - box->fontMetrics().height();
}

// Whether the box shows its letters as well as at 100 %: a one-line box with
// as much room around them, a scrolling box at least one whole line, a tree
// its names in full (they scroll sideways).
bool withinReach(const QWidget* box, int roomAt100) {
    if (qobject_cast<const QLineEdit*>(box)) return room(box) >= roomAt100;
    if (auto* view = qobject_cast<const QAbstractItemView*>(box)) {
        auto* tree = qobject_cast<const QTreeView*>(view);
        return !tree || tree->header()->sectionSize(0) >= view->sizeHintForColumn(0);
    }
    if (auto* area = qobject_cast<const QAbstractScrollArea*>(box)) {
        return area->viewport()->height() >= box->fontMetrics().lineSpacing();
    }
    return true;
}

void checkWindow(const std::string& id, Notes& notes) {
    Window& window = *findWindow(id);
    const FormDef& form = window.form();
    std::map<std::string, QRect> before;
    std::map<std::string, int> roomBefore;
    for (const ControlDef& def : form.controls) {
        const QWidget* widget = window.control(def.name);
        before[def.name] = widget->geometry();
        roomBefore[def.name] = room(widget);
        if (!widget->property(kPlacedByProgram).toBool() &&
            widget->geometry() != QRect(def.left, def.top, def.width, def.height)) {
            notes.push_back(id + " " + def.name + " is not where its form puts it");
        }
    }
    const std::set<std::string> layered = overlaps(window);
    std::string error;
    for (const std::string grown : {"1600x1000", "maximised"}) {
        if (grown == "maximised") {
            driver::maximizeWindow(id, error);
        } else {
            driver::resizeWindow(id, 1600, 1000, error);
        }
        driver::settle();
        noteNewOverlaps(window, layered, grown, notes);
        for (const ControlDef& def : form.controls) {
            const QRect now = window.control(def.name)->geometry(), was = before[def.name];
            const bool larger = now.width() >= was.width() && now.height() >= was.height() &&
                                now.width() * now.height() > was.width() * was.height();
            if (isBox(def.kind) && !larger) notes.push_back(id + " " + grown + ": " + def.name + " is not larger");
        }
    }
    driver::resizeWindow(id, form.width, form.height, error);
    setZoom(250);
    driver::settle();
    noteNewOverlaps(window, layered, "250 %", notes);
    for (const ControlDef& def : form.controls) {
        if (def.zooms && !withinReach(window.control(def.name), roomBefore[def.name])) {
            notes.push_back(id + " 250 %: " + def.name + " does not show its letters in full");
        }
    }
    setZoom(100);
    driver::settle();
}

TEST(WindowLayout, GrowsWithoutOverlapsAndKeepsZoomedTextsWithinReach) {
    testing::TestDirectory dir;
    ASSERT_TRUE(testing::buildFixtures({"data", "xksj"}));
    const testing::ProgramRun run = testing::runProgram([](Notes& notes) {
        std::string error;
        if (!driver::userSelect(ui::kMainWindow, ui::kCategoryTree, 4, error)) return false;
        driver::clickMenu(ui::kMainWindow, ui::kClashMenu, ui::kClashItem, error);
        driver::clickMenu(ui::kMainWindow, ui::kPrintMenu, ui::kPrintOutputItem, error);
        driver::settle();
        for (const char* window : {ui::kMainWindow, ui::kIncompatibilityWindow, ui::kPrintWindow}) {
            if (!findWindow(window)) return false;
            checkWindow(window, notes);
        }
        return true;
    });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.notes, Notes{});
}

}  // namespace
}  // namespace soravel
