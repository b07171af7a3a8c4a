/*
 * Keeps a snapshot of the six entry-panel boxes, taken when an edit begins; the edit is pending
 * while the current texts differ from that snapshot. Beginning and ending the edit also set the
 * status line and call placeReadingPage, which hides the reading page while an edit has begun.
 */
#include "browse/pending_edit.h"

#include <array>
#include <optional>
#include <string>

#include "browse/reading_page.h"
#include "forms/names.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

using PanelTexts = std::array<std::string, 6>;

std::optional<PanelTexts> textsAtStart;

PanelTexts panelTexts() {
    PanelTexts texts;
    for (size_t i = 0; i < texts.size(); ++i) texts[i] = text(ui::kMainWindow, ui::kTherapyPanel.boxes[i]);
    return texts;
}

}  // namespace

void beginPendingEdit(const std::string& status) {
    textsAtStart = panelTexts();
    setText(ui::kMainWindow, ui::kEditStatus, status);
    placeReadingPage();
}

void endPendingEdit() {
    if (!textsAtStart) return;
    textsAtStart.reset();
    setText(ui::kMainWindow, ui::kEditStatus, "");
    placeReadingPage();
}

bool isEditBegun() {
    return textsAtStart.has_value();
}

bool isEditPending() {
    // Typing a change and then undoing it leaves nothing pending.
    return textsAtStart && *textsAtStart != panelTexts();
}

bool mayDropPendingEdit() {
    if (!isEditPending()) return true;
    if (messageBox("当前条目尚未保存，是否放弃修改？", MessageKind::Question, "注意！") == Answer::No) return false;
    endPendingEdit();
    return true;
}

}  // namespace soravel
