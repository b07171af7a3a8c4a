/*
 * Answers each dialog from the front of `queue`, but only when the queued kind fits that dialog;
 * an answer that does not fit stays queued for a later dialog, and the constructor's defaults
 * apply instead. Every dialog appends a ShownDialog whose `line` records what was asked and the
 * answer given, and takeLines drains those lines. Save, open and print dialogs all go through
 * chosenFile, so one queued "file" or "cancel" serves whichever of them comes next.
 */
#include "scripted_dialogs.h"

#include "text/quoting.h"

namespace soravel::testing {

ScriptedDialogs::ScriptedDialogs(Answer question, std::optional<std::string> input)
    : question_(question), input_(std::move(input)) {}

// Copies only each dialog's line and then clears `shown`, so a second call with no dialogs in
// between returns an empty vector.
std::vector<std::string> ScriptedDialogs::takeLines() {
    std::vector<std::string> lines;
    for (const auto& dialog : shown) lines.push_back(dialog.line);
    shown.clear();
    return lines;
}

Answer ScriptedDialogs::message(const std::string& text, MessageKind kind, const std::optional<std::string>& title) {
    const bool question = kind == MessageKind::Question;
    // With nothing fitting queued, a question records "no" only when built with Answer::No and
    // "yes" otherwise; every other message kind records "ok".
    std::string answer = question ? (question_ == Answer::No ? "no" : "yes") : "ok";
    if (!queue.empty()) {
        const std::string& next = queue.front().kind;
        // A queued "cancel" answers a question as "no". A mismatched front stays queued: with
        // queue ["ok", "yes"], a question leaves "ok" in place and takes the default.
        if (question && (next == "yes" || next == "no" || next == "cancel")) {
            answer = next == "yes" ? "yes" : "no";
            queue.pop_front();
        } else if (!question && next == "ok") {
            queue.pop_front();
        }
    }
    // The kind is written as its enum's integer value, and a missing title is quoted as an empty
    // text.
    shown.push_back({kind, title.value_or(""), text,
                     "message " + std::to_string(static_cast<int>(kind)) + " " + quoted(title.value_or("")) + " " +
                         quoted(text) + " " + answer});
    // Non-questions always record "ok", so they return Answer::Yes.
    return answer == "no" ? Answer::No : Answer::Yes;
}

std::optional<std::string> ScriptedDialogs::input(const std::string& prompt, const std::string& title) {
    // Starts from the constructor's default; a queued "input" replaces it with its text, and a
    // queued "cancel" replaces it with nothing.
    std::optional<std::string> typed = input_;
    if (!queue.empty() && (queue.front().kind == "input" || queue.front().kind == "cancel")) {
        typed = queue.front().kind == "input" ? std::optional(queue.front().text) : std::nullopt;
        queue.pop_front();
    }
    shown.push_back({std::nullopt, title, prompt,
                     "input " + quoted(title) + " " + quoted(prompt) + " " + (typed ? "ok" : "cancel")});
    return typed;
}

std::optional<std::string> ScriptedDialogs::saveFile(const std::string& title, const std::string& suggestedName) {
    const auto path = chosenFile();
    shown.push_back({std::nullopt, title, suggestedName,
                     "save " + quoted(title) + " " + quoted(suggestedName) + " " + (path ? quoted(*path) : "cancel")});
    return path;
}

std::optional<std::string> ScriptedDialogs::openFile(const std::string& title) {
    const auto path = chosenFile();
    // An open dialog offers no name, so its recorded text stays empty.
    shown.push_back({std::nullopt, title, "", "open " + quoted(title) + " " + (path ? quoted(*path) : "cancel")});
    return path;
}

// A list takes "choose N" or "cancel"; with neither queued it is cancelled.
// Its line names every line offered.
std::optional<int> ScriptedDialogs::choose(const std::string& title, const std::string& prompt,
                                           const std::vector<std::string>& lines) {
    std::optional<int> chosen;
    if (!queue.empty() && (queue.front().kind == "choose" || queue.front().kind == "cancel")) {
        // std::stoi throws std::invalid_argument when the queued text does not start with a
        // number.
        if (queue.front().kind == "choose") chosen = std::stoi(queue.front().text);
        queue.pop_front();
    }
    // The queued answer is consumed even if its index is rejected: with three lines, "choose 3" is
    // recorded and returned as cancelled.
    if (chosen && (*chosen < 0 || *chosen >= static_cast<int>(lines.size()))) chosen.reset();
    std::string line = "list " + quoted(title) + " " + quoted(prompt);
    for (const std::string& offered : lines) line.append(" ").append(quoted(offered));
    line.append(" ").append(chosen ? std::to_string(*chosen) : "cancel");
    shown.push_back({std::nullopt, title, prompt, line});
    return chosen;
}

std::optional<std::string> ScriptedDialogs::print() {
    const auto path = chosenFile();
    // A print dialog has neither title nor text, so both are recorded empty.
    shown.push_back({std::nullopt, "", "", "print " + (path ? quoted(*path) : "cancel")});
    return path;
}

// A file dialog takes "file PATH" or "cancel"; with neither queued it is cancelled.
std::optional<std::string> ScriptedDialogs::chosenFile() {
    std::optional<std::string> path;
    // Any other front, such as "yes", stays queued, and the dialog is cancelled.
    if (!queue.empty() && (queue.front().kind == "file" || queue.front().kind == "cancel")) {
        if (queue.front().kind == "file") path = queue.front().text;
        queue.pop_front();
    }
    return path;
}

}  // namespace soravel::testing
