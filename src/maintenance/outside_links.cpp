#include "maintenance/maintenance.h"
#include "forms/names.h"
#include "platform/files.h"
#include "platform/toolkit.h"

namespace soravel {

void startUpgrade() {
    // One quoted word: the program's folder may have spaces in its name.
    const std::string program = programDirectory() + "/Soravel智能升级";
    runProgram('"' + program + '"');
    endProgram();
}

void writeToAuthor() { followLink(ui::kMainWindow, ui::kMailLink); }

void visitAuthorPage() { followLink(ui::kMainWindow, ui::kWebLink); }

}  // namespace soravel
