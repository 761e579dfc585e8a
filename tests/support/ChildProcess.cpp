// ChildProcess — posix_spawn with a pipe on standard output.
#include "support/ChildProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

// Starts a program with its standard output on a pipe, hands that output out line by line, and
// ends the program on Stop() or destruction. The child inherits this process's environment through
// environ. pid_ is positive only while there is a child to reap.
extern char** environ;

namespace testing_support {

ChildProcess::ChildProcess(const std::string& program, std::vector<std::string> arguments) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    arguments.insert(arguments.begin(), program);
    // The pointers lead into the strings of arguments, which must stay unchanged until the spawn;
    // the list ends with a null.
    std::vector<char*> argv;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the pipe would not report its end once the
    // child exits.
    close(fds[1]);
    out_ = fds[0];
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + program);
    }
}

ChildProcess::~ChildProcess() {
    // Guards against kill(-1), which would signal every process the caller may signal.
    if (pid_ > 0) Stop();
    close(out_);
}

std::string ChildProcess::ReadLine(std::chrono::milliseconds timeout) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{out_, POLLIN, 0};
        // Waits in slices of 50 ms, so the deadline is looked at again even when no output comes.
        if (poll(&p, 1, 50) <= 0) continue;
        char c;
        // One byte at a time leaves the following lines in the pipe for the next call.
        if (read(out_, &c, 1) != 1) break;
        if (c == '\n') return line;
        line += c;
    }
    return "";
}

int ChildProcess::Stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    bool ended = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!(ended = waitpid(pid_, &status, WNOHANG) == pid_) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    return ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
