#include "browse/pending_edit.h"
#include "forms/names.h"
#include "maintenance/maintenance.h"
#include "store/files.h"
#include "toolkit/toolkit.h"

namespace soravel {

void startUpgrade() {
    const std::string program = programDirectory() + "/Soravel智能升级";
    // Ending without a word would look like a crash.
    if (!fileExists(program)) {
        messageBox("没有找到升级程序。", MessageKind::Information, "系统提示！");
        return;
    }
    if (!mayDropPendingEdit()) return;
    // One quoted word: the program's folder may have spaces in its name.
    runProgram('"' + program + '"');
    endProgram();
}

void writeToAuthor() {
    followLink(ui::kMainWindow, ui::kMailLink);
}

void visitAuthorPage() {
    followLink(ui::kMainWindow, ui::kWebLink);
}

}  // namespace soravel
