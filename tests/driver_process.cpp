/*
 * Runs the scenario driver as a child process, with its input and output on two pipes and its
 * errors discarded. The constructor spawns it and keeps the write end for commands and the read
 * end, wrapped as a FILE, for answers; send, run and finished write a line and read lines until
 * "ok", an error or the end of output. The destructor closes the command pipe before waiting, and
 * kill ends the child early.
 */
#include "driver_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to the child, so variables the tests set with setenv, such as XDG_CONFIG_HOME, reach the
// driver.
extern char** environ;

namespace soravel::testing {

DriverProcess::DriverProcess() {
    signal(SIGPIPE, SIG_IGN);  // a killed driver must not take the test with it
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // After the dup2 steps the child keeps only its stdin and stdout; if it held the write end of
    // its own input, it would never see the end of that input.
    for (int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    char* argv[] = {const_cast<char*>(SORAVEL_DRIVER), nullptr};
    if (posix_spawn(&pid_, SORAVEL_DRIVER, &actions, nullptr, argv, environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    commands_ = in[1];
    answers_ = fdopen(out[0], "r");
}

DriverProcess::~DriverProcess() {
    if (commands_ >= 0) close(commands_);  // the driver ends at the end of its input
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
    if (answers_) fclose(answers_);
}

bool DriverProcess::started() {
    // readLine gives an empty string at the end of output, so a driver that dies before "ready"
    // makes this false.
    return pid_ > 0 && readLine() == "ready";
}

bool DriverProcess::send(const std::string& command) {
    const std::string line = command + "\n";
    return write(commands_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

bool DriverProcess::finished() {
    for (std::string line = readLine(); !line.empty(); line = readLine()) {
        if (line == "ok") return true;
        // A prefix test: any line starting with "error" ends the wait with false.
        if (line.rfind("error", 0) == 0) return false;
    }
    return false;
}

std::vector<std::string> DriverProcess::run(const std::string& command) {
    std::vector<std::string> lines;
    if (!send(command)) return {"error not sent"};
    // An empty line means the output ended, and an error line is kept as the last one returned.
    for (std::string line = readLine(); line != "ok"; line = readLine()) {
        if (line.empty()) return {"error no answer"};
        lines.push_back(line);
        if (line.rfind("error", 0) == 0) break;
    }
    return lines;
}

void DriverProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // Reaping here and setting pid_ to -1 keeps the destructor from waiting on the same child
    // again.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string DriverProcess::readLine() {
    std::string line;
    char buffer[4096];
    while (answers_ && fgets(buffer, sizeof buffer, answers_)) {
        line += buffer;
        if (line.back() == '\n') {
            line.pop_back();
            return line;
        }
    }
    return line;
}

}  // namespace soravel::testing
