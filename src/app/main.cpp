#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/data_folder.h"
#include "app/program.h"
#include "store/files.h"
#include "toolkit/data_folder_lock.h"
#include "toolkit/toolkit.h"

using namespace soravel;

namespace {

// Ends a start that cannot go on: on the terminal, and in a message box for a
// reader who started the program from the menu.
int refuse(const std::string& message, int argc, char** argv) {
    std::fprintf(stderr, "%s\n", message.c_str());
    if (displayAvailable()) {
        runMessageLoop(argc, argv, [&] {
            messageBox(message, MessageKind::Error, "错误");
            endProgram();
        });
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(helpText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Version:
            std::fputs(versionText().c_str(), stdout);
            return 0;
        case CommandLine::Action::Wrong:
            std::fprintf(stderr, "soravel: %s\n%s", line.wrong.c_str(), usageText().c_str());
            return 2;
        case CommandLine::Action::Start:
            break;
    }
    // The toolkit sees only the program's name: the options are the program's.
    int toolkitArgc = 1;
    // Every behaviour that works relative to the current directory (the
    // databases, backup, restore, the information window) works in the data
    // folder from here on.
    const DataFolder folder = prepareDataFolder(dataFolderPlaces(line.dataDirectory), lockDataFolder);
    if (!folder.error.empty()) return refuse(folder.error, toolkitArgc, argv);
    // The program already working there comes to the front instead.
    if (folder.heldElsewhere) {
        if (passRequestToFolderOwner(folder.path)) return 0;
        return refuse(
            "另一个 Soravel 正在使用数据文件夹：\n" + folder.path + "\n但它没有回应。请切换到它的窗口，或者先结束它。",
            toolkitArgc, argv);
    }
    if (!changeDirectory(folder.path)) return refuse("无法进入数据文件夹：\n" + folder.path, toolkitArgc, argv);
    return runMessageLoop(toolkitArgc, argv, startProgram);
}
