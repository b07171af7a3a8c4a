#include "maintenance/maintenance.h"
#include "platform/files.h"
#include "platform/toolkit.h"

namespace soravel {

void startUpgrade() {
    // One quoted word: the program's folder may have spaces in its name.
    const std::string program = programDirectory() + "/Soravel智能升级";
    runProgram('"' + program + '"');
    endProgram();
}

void openHelp() {
#ifdef _WIN32
    runProgram("hh.exe help.chm");
#else
    openDocument("help.html");
#endif
}

void writeToAuthor() { followLink("main", "超级链接框1"); }

void visitAuthorPage() { followLink("main", "超级链接框2"); }

}  // namespace soravel
