// What the user's own gestures do to the tree's selection, which the scenario
// driver cannot make: real clicks, keys and focus changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>
#include <vector>

#include "toolkit/driver_support.h"
#include "toolkit/widgets.h"

namespace soravel {
namespace {

// Click, CtrlClick, ClickBelowItems, FocusIn and KeyDown act as the user would; SelectItem and
// Rebuild stand for the program calling the tree.
enum class Gesture { Click, CtrlClick, ClickBelowItems, FocusIn, KeyDown, SelectItem, Rebuild };

struct Step {
    Gesture gesture;
    // Targets the item numbered as in `selected`; left at -1 for gestures that aim at no item.
    int item = -1;
};

struct SelectionCase {
    const char* what;
    int selectedFirst;  // selected by the program before the steps; -1 none
    std::vector<Step> steps;
    int selected;  // afterwards
    int events;    // raised by the steps
};

// Each row gives the program's selection before the steps, the gestures, the expected selection,
// and the number of selection callbacks the steps raise. Reselecting or clicking the current item
// raises none.
const SelectionCase kCases[] = {
    {"a click on another item", 1, {{Gesture::Click, 2}}, 2, 1},
    {"a click on the selected item", 1, {{Gesture::Click, 1}}, 1, 0},
    {"a control-click on the selected item keeps it", 1, {{Gesture::CtrlClick, 1}}, 1, 0},
    {"a click below the last item keeps the selection", 1, {{Gesture::ClickBelowItems}}, 1, 0},
    {"focus arriving with nothing selected", -1, {{Gesture::FocusIn}}, -1, 0},
    {"focus arriving after a rebuild", 1, {{Gesture::Rebuild}, {Gesture::FocusIn}}, -1, 0},
    {"a key after focus arrived selects the first item", -1, {{Gesture::FocusIn}, {Gesture::KeyDown}}, 0, 1},
    {"selecting the selected item again", 2, {{Gesture::SelectItem, 2}}, 2, 0},
};

// Category A with entries x and y, category B with entry z.
void fill(CategoryTree& tree) {
    // Clears first, so a Rebuild starts from an empty model. Each category's returned value is
    // passed as the parent of its entries, and -1 makes a top-level item.
    tree.clearAll();
    TreeModel& model = tree.model();
    const int a = model.add(-1, "A", 1, 0, 1);
    model.add(a, "x", 2, 3, 1);
    model.add(a, "y", 2, 3, 2);
    const int b = model.add(-1, "B", 1, 0, 3);
    model.add(b, "z", 2, 3, 3);
    // Expands both categories, so all five rows are visible and their rectangles can be clicked.
    model.item(a).expanded = model.item(b).expanded = true;
    // Pushes the filled model into the tree, which is why a rebuild in the middle of a case
    // refreshes what is shown.
    tree.sync();
}

TEST(CategoryTree, SelectionChangesOnlyByTheUserOrTheProgram) {
    // Starts the toolkit before any widget is made; the loop then makes a new tree for each case,
    // so no selection carries over.
    driver::startToolkit();
    for (const SelectionCase& c : kCases) {
        SCOPED_TRACE(c.what);
        int events = 0;
        CategoryTree tree(nullptr, [&] { ++events; });
        // The height leaves empty room under the rows, so the point (40, 380) that ClickBelowItems
        // uses hits no item.
        tree.resize(168, 404);
        fill(tree);
        tree.show();
        // Lets the shown tree lay out before visualRect is asked for item positions.
        QCoreApplication::processEvents();
        tree.select(c.selectedFirst);
        // The program's own select may raise the callback, so the count is reset to measure only
        // the steps.
        events = 0;
        for (const Step& step : c.steps) {
            // Worked out for every step, though only Click and CtrlClick use the point.
            const QPoint at = tree.visualRect(tree.model().indexOf(step.item)).center();
            switch (step.gesture) {
                case Gesture::Click:
                    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
                    break;
                case Gesture::CtrlClick:
                    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier, at);
                    break;
                case Gesture::ClickBelowItems:
                    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, QPoint(40, 380));
                    break;
                case Gesture::FocusIn: {
                    QFocusEvent focus(QEvent::FocusIn, Qt::TabFocusReason);
                    // Delivers the focus event straight to the tree, with a tab reason, without
                    // moving real focus on the offscreen platform.
                    QApplication::sendEvent(&tree, &focus);
                    break;
                }
                case Gesture::KeyDown:
                    QTest::keyClick(&tree, Qt::Key_Down);
                    break;
                case Gesture::SelectItem:
                    tree.select(step.item);
                    break;
                case Gesture::Rebuild:
                    fill(tree);
                    break;
            }
        }
        EXPECT_EQ(tree.selected(), c.selected);
        EXPECT_EQ(events, c.events);
        const QModelIndexList highlighted = tree.selectionModel()->selectedIndexes();
        // The view must agree with selected(): exactly one highlighted row whose internal id
        // equals the selection, or -1 when zero or several rows are highlighted.
        EXPECT_EQ(highlighted.size() == 1 ? static_cast<int>(highlighted[0].internalId()) : -1, c.selected);
    }
}

}  // namespace
}  // namespace soravel
