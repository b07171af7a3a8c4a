// The program's command line: --data-dir, --help and --version. The answers
// to --help and --version are printed before any window exists, so they need
// no display.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace soravel {

struct CommandLine {
    enum class Action { Start, Help, Version, Wrong };
    Action action = Action::Start;
    std::optional<std::string> dataDirectory;
    std::string wrong;  // for Wrong: what was wrong, in Chinese and English
};

// The arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Each ends with a line break; in Chinese and English.
std::string usageText();
std::string helpText();
std::string versionText();

}  // namespace soravel
