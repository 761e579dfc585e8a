// ChildProcess — a program started by a test, whose standard output is read
// line by line, stopped with SIGTERM (then SIGKILL) when it goes away.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    // Starts `program` with `arguments`; throws when it cannot be started.
    ChildProcess(const std::string& program, std::vector<std::string> arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // One line of output, or "" when none comes within `timeout`.
    std::string ReadLine(std::chrono::milliseconds timeout);
    // Sends SIGTERM and returns the exit status, or -1 if it did not end
    // within five seconds (it is then killed).
    int Stop();

private:
    pid_t pid_ = -1;
    int out_ = -1;
};

}  // namespace testing_support
