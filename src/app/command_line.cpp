/*
 * Turns the arguments after the program's name into one CommandLine, and supplies the texts that
 * main prints for help, version and a wrong command line. parseCommandLine reads the arguments
 * once, left to right. The first unknown argument, or a --data-dir without a folder, ends the walk
 * at once with Action::Wrong. Help beats Version in either order, and a later --data-dir replaces
 * an earlier one.
 */
#include "app/command_line.h"

#include "version.h"

namespace soravel {

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    // Marks the line Wrong and hands back a copy, so each failing branch can return it straight
    // away.
    const auto wrong = [&](const std::string& text) {
        line.action = CommandLine::Action::Wrong;
        line.wrong = text;
        return line;
    };
    const std::string kDataOption = "--data-dir";
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-h" || argument == "--help") {
            line.action = CommandLine::Action::Help;
        } else if (argument == "-v" || argument == "--version") {
            if (line.action != CommandLine::Action::Help) line.action = CommandLine::Action::Version;
        } else if (argument == kDataOption || argument.starts_with(kDataOption + "=")) {
            std::string folder;
            if (argument != kDataOption) {
                folder = argument.substr(kDataOption.size() + 1);
            } else if (i + 1 < arguments.size()) {
                folder = arguments[++i];
            }
            // Covers "--data-dir=", a bare --data-dir as the last argument, and an empty string
            // given as the next argument.
            if (folder.empty()) {
                return wrong("选项 " + kDataOption + " 缺少文件夹 / option " + kDataOption + " needs a folder");
            }
            line.dataDirectory = folder;
        } else {
            return wrong("未知的选项或参数 / unknown option or argument: " + argument);
        }
    }
    return line;
}

std::string usageText() {
    return "用法 Usage: soravel [--data-dir 文件夹] [--help] [--version]\n";
}

std::string helpText() {
    return usageText() +
           "\n"
           "家庭食疗 (Soravel)：家庭食疗参考书。\n"
           "Soravel: a reference book of home food therapy.\n"
           "\n"
           "  --data-dir 文件夹  在这个文件夹中工作，不另复制书库\n"
           "  --data-dir DIR     work in folder DIR, copying no books into it\n"
           "  -h, --help         显示本说明 / show this help\n"
           "  -v, --version      显示版本 / show the version\n"
           "\n"
           "不指定 --data-dir 时，当前文件夹中有 data.edb 就在当前文件夹中工作，否则在\n"
           "$XDG_DATA_HOME/soravel（默认 ~/.local/share/soravel）中工作：第一次启动时把随程序\n"
           "安装的书库复制进去，以后安装了新版本时替换书库；“我的家庭食疗”和备份从不改动。\n"
           "Without --data-dir it works in the current folder when that holds data.edb, else in\n"
           "$XDG_DATA_HOME/soravel (~/.local/share/soravel by default): the first start copies the\n"
           "installed books there, and a start after a newer version was installed replaces them;\n"
           "the personal book and the backups are never touched.\n";
}

std::string versionText() {
    return std::string("家庭食疗 (Soravel) 版本 ") + kProgramVersion + "\nSoravel version " + kProgramVersion + "\n";
}

}  // namespace soravel
