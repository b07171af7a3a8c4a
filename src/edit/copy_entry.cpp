// "复制到我的家庭食疗": the entry the panel shows, from the general book or
// the dishes, becomes an entry of the notebook in its category.
#include "browse/browse.h"
#include "data/catalogue.h"
#include "data/main_state.h"
#include "data/notebook_history.h"
#include "data/personal_book.h"
#include "edit/edit.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

// The shown entry's fields; nothing when the panel shows no entry of a book
// that may be copied from.
std::optional<std::vector<std::string>> shownEntry() {
    const MainState& state = mainState();
    if ((state.book != Book::General && state.book != Book::Dishes) || state.shownRecord == 0) return std::nullopt;
    goToRecord(state.shownRecord);
    std::vector<std::string> entry = readRecordFields();
    if (entry[1].empty()) return std::nullopt;
    return entry;
}

}  // namespace

void copyToNotebook() {
    const auto entry = shownEntry();
    if (!entry) {
        messageBox("请先在家庭食疗数据库或家庭食疗药膳中选择一条食疗！", MessageKind::Error, "错误！");
        return;
    }
    PersonalBookScope personal;
    const auto records = personal.isOpen() ? readAllRecords() : std::nullopt;
    if (!records) {
        reportFailedChange();
        return;
    }
    if (hasEntry(*records, (*entry)[0], (*entry)[1])) {
        messageBox("该食疗分类及食疗名称已经存在！", MessageKind::Error, "错误");
        return;
    }
    Records withEntry = *records;
    withEntry.insert(withEntry.begin() + static_cast<long>(placeForCategory(withEntry, (*entry)[0])), *entry);
    if (!recordNotebookAction("复制", shownNotebookItem(), [&] { return rewriteRecords(*records, withEntry); })) {
        reportFailedChange();
        return;
    }
    messageBox("已复制到我的家庭食疗！", MessageKind::Plain);
}

}  // namespace soravel
