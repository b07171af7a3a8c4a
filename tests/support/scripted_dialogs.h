// The one dialog hook of the tests, the scenario driver and the benchmarks:
// answers dialogs from a queue, falls back to fixed answers when nothing
// fitting is queued, and remembers every dialog shown.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace soravel::testing {

// A queued answer: "yes", "no", "ok" or "cancel", or "input", "file" or
// "choose" with the text typed, the path chosen or the line's index.
struct ScriptedAnswer {
    std::string kind;
    std::string text;
};

struct ShownDialog {
    std::optional<MessageKind> message;  // empty for input, save and print dialogs
    std::string title;
    std::string text;  // a save dialog's: the file name it offers
    std::string line;  // as the driver reports it, answer included
};

class ScriptedDialogs : public DialogHook {
public:
    // What a dialog gets with nothing fitting queued: questions `question`,
    // input boxes `input` (nothing: cancelled), file dialogs cancel.
    explicit ScriptedDialogs(Answer question = Answer::No, std::optional<std::string> input = std::nullopt);

    std::deque<ScriptedAnswer> queue;
    std::vector<ShownDialog> shown;

    // The lines of the dialogs shown since the last call.
    std::vector<std::string> takeLines();

    Answer message(const std::string& text, MessageKind kind, const std::optional<std::string>& title) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& suggestedName) override;
    std::optional<std::string> openFile(const std::string& title) override;
    std::optional<int> choose(const std::string& title, const std::string& prompt,
                              const std::vector<std::string>& lines) override;
    std::optional<std::string> print() override;

private:
    std::optional<std::string> chosenFile();

    Answer question_;
    std::optional<std::string> input_;
};

}  // namespace soravel::testing
