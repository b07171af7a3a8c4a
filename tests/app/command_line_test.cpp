// What the command line asks for, and which command lines are refused.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace soravel {
namespace {

TEST(CommandLine, ReadsTheOptions) {
    using enum CommandLine::Action;
    // One command line with the action and data folder it should give.
    struct Case {
        std::vector<std::string> arguments;
        CommandLine::Action action;
        std::optional<std::string> folder;
    };
    // The table covers both forms of --data-dir. When -h and --version are both given the result
    // is Help. A missing or empty folder, an unknown option or a bare word gives Wrong.
    const std::vector<Case> cases = {
        {{}, Start, std::nullopt},
        {{"--data-dir", "/books"}, Start, "/books"},
        {{"--data-dir=/books"}, Start, "/books"},
        {{"--help"}, Help, std::nullopt},
        {{"-v"}, Version, std::nullopt},
        {{"--version", "-h"}, Help, std::nullopt},
        {{"--data-dir"}, Wrong, std::nullopt},
        {{"--data-dir="}, Wrong, std::nullopt},
        {{"--data-dir", ""}, Wrong, std::nullopt},
        {{"--help", "--colour"}, Wrong, std::nullopt},
        {{"books"}, Wrong, std::nullopt},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.arguments);
        std::string shown;
        // Brackets each argument, so an empty one still shows as "[]" in a failure message.
        for (const auto& a : c.arguments) shown += "[" + a + "]";
        EXPECT_EQ(line.action, c.action) << shown;
        // The folder is compared only for accepted lines.
        if (c.action != Wrong) {
            EXPECT_EQ(line.dataDirectory, c.folder) << shown;
        }
        // The message in wrong is filled exactly when the action is Wrong.
        EXPECT_EQ(line.wrong.empty(), c.action != Wrong) << shown;
    }
}

}  // namespace
}  // namespace soravel
