// The real program under the scenario driver in a child process, talked to
// through pipes: a test can wait for each command's answer, or kill the
// program at any moment.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

namespace soravel::testing {

class DriverProcess {
public:
    // Starts the driver in the current directory.
    DriverProcess();
    ~DriverProcess();
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;

    // Waits for the driver to be ready.
    bool started();
    // Sends a command without waiting for its answer.
    bool send(const std::string& command);
    // Waits for the command's "ok"; false on an error or an early end.
    bool finished();
    // Sends the command and gives the lines it printed before its "ok"; an
    // error's line ends them.
    std::vector<std::string> run(const std::string& command);
    // Ends the program at once with SIGKILL.
    void kill();

private:
    std::string readLine();

    pid_t pid_ = -1;
    int commands_ = -1;
    FILE* answers_ = nullptr;
};

}  // namespace soravel::testing
