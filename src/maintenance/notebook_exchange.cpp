// "导出我的家庭食疗…" and "导入到我的家庭食疗…": the notebook written as, and
// read from, the TOML the content tool's export writes, with the tool's own
// reader and writer.
#include <string>

#include "browse/browse.h"
#include "browse/pending_edit.h"
#include "data/catalogue.h"
#include "data/content_source.h"
#include "data/main_state.h"
#include "data/notebook_history.h"
#include "data/personal_book.h"
#include "maintenance/maintenance.h"
#include "store/files.h"
#include "store/record_store.h"
#include "toolkit/toolkit.h"

namespace soravel {

namespace {

constexpr const char* kFileKind = "食疗文本";

void reportImportError(const std::string& message) {
    messageBox(message + "未导入任何条目。", MessageKind::Error, "错误");
}

// Where the file is wrong and what is wrong there, so the reader can mend it.
void reportMalformed(const SourceFault& fault) {
    reportImportError("文件第 " + std::to_string(fault.line) + " 行第 " + std::to_string(fault.column) + " 列有误（" +
                      fault.reason + "），");
}

// The file's entries added under their categories to `records`: those whose
// category and name are there already are skipped, as is a nameless category
// row of a category there already.
struct Merged {
    Records records;
    int added = 0, skipped = 0;
};

Merged merge(Records records, const Records& imported) {
    Merged merged;
    for (const auto& record : imported) {
        const bool categoryRow = record[1].empty();
        const bool present = categoryRow ? hasCategory(records, record[0]) : hasEntry(records, record[0], record[1]);
        if (present) {
            if (!categoryRow) ++merged.skipped;
            continue;
        }
        records.insert(records.begin() + static_cast<long>(placeForCategory(records, record[0])), record);
        if (!categoryRow) ++merged.added;
    }
    merged.records = std::move(records);
    return merged;
}

}  // namespace

void exportNotebook() {
    const auto path = saveFileDialog("导出我的家庭食疗", "我的家庭食疗.toml", kFileKind);
    if (!path) return;
    const BookInfo& personal = bookInfo(Book::Personal);
    const auto contents = readDatabaseFile(personal.alias);
    if (!contents || !writeFile(*path, writeContentSource(personal.alias, "", personal.layout, contents->records))) {
        messageBox("导出失败！", MessageKind::Error, "错误");
        return;
    }
    messageBox("已导出 " + std::to_string(countEntries(contents->records)) + " 条。", MessageKind::Plain);
}

void importNotebook() {
    const auto path = openFileDialog("导入到我的家庭食疗", kFileKind, "toml");
    if (!path) return;
    std::string error;  // the content tool's text, not the reader's
    SourceFault fault;
    const auto source = readContentSource(*path, error, &fault);
    if (!source) return reportMalformed(fault);
    const BookInfo& personal = bookInfo(Book::Personal);
    if (source->alias != personal.alias) return reportImportError("这不是我的家庭食疗导出的文件，");
    if (!mayDropPendingEdit()) return;
    Merged merged;
    {
        PersonalBookScope book;
        const auto records = book.isOpen() ? readAllRecords() : std::nullopt;
        if (!records) return reportImportError("我的家庭食疗数据库打开错误，");
        merged = merge(*records, source->records);
        if (merged.records != *records && !recordNotebookAction("导入", shownNotebookItem(), [&] {
                return rewriteRecords(*records, merged.records);
            })) {
            return reportImportError("写入失败，");
        }
    }
    if (mainState().book == Book::Personal) {
        buildCategoryTree();
        panelFollowsTree();
    }
    messageBox("已导入 " + std::to_string(merged.added) + " 条，跳过 " + std::to_string(merged.skipped) + " 条重复。",
               MessageKind::Plain);
}

}  // namespace soravel
