/*
 * Runs the real program in a forked child so that a crash, a hang or a failing disk cannot take
 * the test down, and reports what the child saw back to the parent. The child gets its own XDG
 * folders and a scripted dialog hook, then runs the test's steps. It writes its findings over a
 * pipe as length-prefixed texts, which the parent reads, decodes into a ProgramRun and checks
 * after the child has exited. The step functions drive the main window through the toolkit driver
 * and settle after each step; takeStep's "answer" needs the child's dialog hook, so it works only
 * inside runProgram's child.
 */
#include "program_run.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/program.h"
#include "forms/names.h"
#include "scripted_dialogs.h"
#include "toolkit/driver_support.h"
#include "toolkit/toolkit.h"

namespace soravel::testing {

namespace {

// The child's findings go to the test as texts, each after its length.
void put(std::string& out, const std::string& text) {
    // The length is four raw bytes in host byte order, which is fine because the same machine
    // writes and reads it: "12" goes out as four size bytes, then "12".
    const auto size = static_cast<std::uint32_t>(text.size());
    out.append(reinterpret_cast<const char*>(&size), sizeof size).append(text);
}

bool take(const std::string& in, size_t& at, std::string& text) {
    std::uint32_t size;
    // Both checks subtract from what remains rather than add to `at`, so a huge size read from a
    // short stream cannot overflow; false tells the caller to give up.
    if (in.size() - at < sizeof size) return false;
    std::copy_n(in.data() + at, sizeof size, reinterpret_cast<char*>(&size));
    at += sizeof size;
    if (in.size() - at < size) return false;
    text = in.substr(at, size);
    at += size;
    return true;
}

// The child's dialog hook, for the answers its steps queue.
ScriptedDialogs* childDialogs = nullptr;

[[noreturn]] void runChild(int channel, const std::function<bool(std::vector<std::string>&)>& steps, Answer questions) {
    // SIGALRM's default action kills the child, which the parent then sees as an abnormal exit.
    alarm(60);  // a step that waits for ever fails the run instead of the whole test
    driver::startToolkit();
    ScriptedDialogs answers(questions, "新");
    setDialogHook(&answers);
    childDialogs = &answers;
    startProgram();
    // Settling before the steps lets the main window finish coming up.
    driver::settle();
    std::vector<std::string> notes;
    const bool finished = steps(notes);
    driver::settle();
    std::string out;
    // The write order must match runProgram's reads: finished, ended, then the error count and
    // errors, the question count and questions, and finally notes until the end.
    put(out, finished ? "1" : "0");
    put(out, programEnded() ? "1" : "0");
    std::vector<std::string> errors, asked;
    for (const auto& dialog : answers.shown) {
        if (dialog.message == MessageKind::Error) errors.push_back(dialog.title + " " + dialog.text);
        if (dialog.message == MessageKind::Question) asked.push_back(dialog.text);
    }
    for (const auto* texts : {&errors, &asked}) {
        put(out, std::to_string(texts->size()));
        for (const auto& text : *texts) put(out, text);
    }
    for (const auto& note : notes) put(out, note);
    for (size_t at = 0; at < out.size();) {
        const ssize_t written = write(channel, out.data() + at, out.size() - at);
        // Exiting with 1 makes the parent discard the whole run instead of decoding half a stream.
        if (written <= 0) _exit(1);
        at += static_cast<size_t>(written);
    }
    _exit(0);  // no exit handlers: they belong to the test
}

}  // namespace

ProgramRun runProgram(const std::function<bool(std::vector<std::string>&)>& steps, Answer questions) {
    int channel[2];
    // Any set-up failure returns a default ProgramRun, whose finished is false.
    if (pipe(channel) != 0) return {};
    // The program's settings, read and written as the reader's, stay in a
    // folder of this run's own.
    std::string home = (std::filesystem::temp_directory_path() / "soravel-home-XXXXXX").string();
    if (!mkdtemp(home.data())) return {};
    // Flushing before fork keeps buffered output from being written twice, once by each process.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            setenv(variable, home.c_str(), 1);
        runChild(channel[1], steps, questions);
    }
    // The parent's write end must be closed, or the read below never sees end of file.
    close(channel[1]);
    std::string in;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) in.append(buffer, static_cast<size_t>(got));
    close(channel[0]);
    int status = 0;
    // A negative child means fork failed, so there is nothing to wait for.
    const bool exited = child > 0 && waitpid(child, &status, 0) == child;
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    // A crash, the alarm or a failed write all give an empty run.
    if (!exited || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    ProgramRun run;
    size_t at = 0;
    std::string finished, ended;
    if (!take(in, at, finished) || !take(in, at, ended)) return {};
    for (auto* texts : {&run.errors, &run.questions}) {
        std::string count;
        if (!take(in, at, count)) return {};
        // Each text is read straight into a new element; a count larger than the texts sent fails
        // the whole run.
        for (int i = std::stoi(count); i > 0; --i) {
            if (!take(in, at, texts->emplace_back())) return {};
        }
    }
    // Notes have no count: everything left in the stream is a note.
    for (std::string note; take(in, at, note);) run.notes.push_back(note);
    run.finished = finished == "1";
    run.ended = ended == "1";
    return run;
}

namespace {

// As the scenario driver does after every step: what the step queued is done.
bool settled(bool taken) {
    // The driver settles even when the step failed, as the scenario driver does.
    driver::settle();
    return taken;
}

}  // namespace

bool click(const std::string& control) {
    std::string error;
    return settled(driver::click(ui::kMainWindow, control, error));
}

bool clickToolbar(const std::string& toolbar, int button) {
    std::string error;
    return settled(driver::clickToolbar(ui::kMainWindow, toolbar, button, error));
}

bool clickToolbar(ui::EditAction action) {
    return clickToolbar(ui::kEditToolbar, static_cast<int>(action));
}

bool clickToolbar(ui::MainTool tool) {
    return clickToolbar(ui::kMainToolbar, static_cast<int>(tool));
}

bool select(int item) {
    std::string error;
    return settled(driver::userSelect(ui::kMainWindow, ui::kCategoryTree, item, error));
}

bool type(const std::string& box, const std::string& text) {
    std::string error;
    return settled(driver::type(ui::kMainWindow, box, text, error));
}

bool clickMenu(const std::string& menu, const std::string& item) {
    std::string error;
    return settled(driver::clickMenu(ui::kMainWindow, menu, item, error));
}

// For example, "toolbar W 2" calls clickToolbar("W", 2) when W is the main window's name; a
// non-numeric index makes std::stoi throw.
bool takeStep(const std::string& line) {
    std::vector<std::string> w;
    std::istringstream words(line);
    for (std::string word; words >> word;) w.push_back(word);
    const size_t n = w.size();
    if (n == 3 && w[0] == "click" && w[1] == ui::kMainWindow) return click(w[2]);
    if (n == 4 && w[0] == "toolbar" && w[1] == ui::kMainWindow) return clickToolbar(w[2], std::stoi(w[3]));
    if (n == 4 && w[0] == "select" && w[1] == ui::kMainWindow && w[2] == ui::kCategoryTree)
        return select(std::stoi(w[3]));
    if (n == 4 && w[0] == "type" && w[1] == ui::kMainWindow) return type(w[2], w[3]);
    if (n == 3 && w[0] == "menu") return clickMenu(w[1], w[2]);
    // "answer" without a dialog hook, that is outside the child, returns false; with only two
    // words the queued answer's second part is empty.
    if ((n == 2 || n == 3) && w[0] == "answer" && childDialogs) {
        childDialogs->queue.push_back({w[1], n == 3 ? w[2] : ""});
        return true;
    }
    return false;
}

}  // namespace soravel::testing
