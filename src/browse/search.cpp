/*
 * Runs the query-box search over the book now shown, moving the store to the first match and
 * showing it in the panel, with its tree item selected. Matching tries customary readings first,
 * then every reading, but only when the query is pinyin.
 */
#include <string>

#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "data/catalogue.h"
#include "data/main_state.h"
#include "data/text_rules.h"
#include "forms/names.h"
#include "store/record_store.h"
#include "text/text_match.h"
#include "toolkit/toolkit.h"

namespace soravel {

bool fieldMatches(int field, const std::string& text, Readings which) {
    return textMatches(text, trimSpaces(readField(field)), true, true, which);
}

bool findFirstMatch(int field, const std::string& text) {
    // Each pass starts at the first record, so the wider pass also finds the earliest match in the
    // whole book.
    goFirst();
    if (findRecord([&] { return fieldMatches(field, text, Readings::Customary); })) return true;
    // Only typed pinyin can match by another reading.
    if (!isPinyinTerm(foldForSearch(text))) return false;
    goFirst();
    return findRecord([&] { return fieldMatches(field, text, Readings::Every); });
}

void searchEntry() {
    if (!mayDropPendingEdit()) return;
    const BookInfo& shown = bookInfo(mainState().book);
    const bool open = isDatabaseOpen(shown.alias);
    // The searched-book label changes only when the book's database is open.
    if (open) setText(ui::kMainWindow, ui::kSearchedBook, shown.displayName);
    const std::string t = trimSpaces(text(ui::kMainWindow, ui::kQueryBox));
    if (t.empty()) {
        messageBox("请输入欲查询的内容！", MessageKind::Error, "错误");
        return;
    }
    // A food is found by its name, a remedy by its category.
    if (open && shown.layout == Layout::Food) {
        if (!findFirstMatch(2, t)) messageBox("未找到指定内容！", MessageKind::Information);
        // A failed search can leave the store outside the records; the food panel is then emptied
        // instead of filled from no record.
        if (isBeforeFirst() || isAfterLast()) {
            clearPanel(ui::kFoodPanel);
        } else {
            showRecordSelected(ui::kFoodPanel);
        }
        return;
    }
    // Books without the food layout, and a food book whose database is closed, are searched by
    // category and shown in the therapy panel.
    if (findFirstMatch(1, t)) {
        showRecordSelected(ui::kTherapyPanel);
    } else {
        messageBox("未找到指定内容！", MessageKind::Information);
    }
}

}  // namespace soravel
