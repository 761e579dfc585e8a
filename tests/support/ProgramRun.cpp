// ProgramRun — posix_spawnp with pipes, or forkpty; a poll loop reads until
// the program closes its end or the deadline passes, then the program is
// killed if it still runs.  A RunningProgram is read from one byte at a
// time, so nothing after the line asked for is taken from the pipe.
#include "support/ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <utility>

// Runs programs to completion with their output captured, or keeps one running for line-by-line
// reading. runProgram and runOnTerminal start the program, let drain() collect its output, then
// let reap() fetch the exit status, both under one deadline. RunningProgram shares spawnProgram
// and reap() but leaves the timing to its caller. In every case a program that outlives its limit
// is killed and reaped, and its status is -1.
extern char** environ;

namespace testing_support {
namespace {

using Clock = std::chrono::steady_clock;

// The returned pointers lead into args, so the caller must keep that vector alive and unchanged
// while argv is in use.
std::vector<char*> argvOf(const std::string& program, std::vector<std::string>& args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    return argv;
}

// Reads every descriptor into its string until all are closed or time is up.
void drain(std::vector<std::pair<int, std::string*>> sources, Clock::time_point deadline) {
    while (!sources.empty() && Clock::now() < deadline) {
        std::vector<pollfd> polls;
        for (const auto& [fd, _] : sources) polls.push_back({fd, POLLIN, 0});
        // A slice of 50 ms bounds how far the loop can run past the deadline when the program is
        // silent.
        if (::poll(polls.data(), polls.size(), 50) <= 0) continue;
        // Runs from the back because erasing shifts later entries: with two sources, dropping
        // index 1 leaves index 0 still matching polls[0].
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (polls[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = ::read(polls[i].fd, buffer, sizeof buffer);
            if (n > 0) sources[i].second->append(buffer, static_cast<std::size_t>(n));
            else sources.erase(sources.begin() + static_cast<std::ptrdiff_t>(i));  // closed (a pty reports EIO)
        }
    }
}

int reap(pid_t pid, Clock::time_point deadline) {
    int status = 0;
    // Zero means the program is still running. The status is asked for before the deadline is
    // checked, so a program that has already ended keeps its real status even when no time is
    // left.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        ::usleep(10000);
    }
    // An exit with 3 returns 3; death by a signal returns -1, the same as a timeout.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments, int out, int err) {
    std::vector<std::string> owned = arguments;
    std::vector<char*> argv = argvOf(program, owned);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy made by dup2 does not carry close-on-exec, so the program keeps its output while
    // the original pipe ends close when it starts.
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    // A negative err leaves the program's standard error where the caller's goes.
    if (err >= 0) posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
    return pid;
}

ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments, int seconds,
                         Streams streams) {
    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of programs started meanwhile; a write end held by one
    // of them would delay the end of output.
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (streams == Streams::Apart && ::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        throw std::runtime_error("pipe failed");
    }
    const bool apart = streams == Streams::Apart;
    ProgramResult result;
    pid_t pid = -1;
    try {
        // Without separate streams both outputs go to one pipe, so their text stays in the order
        // it was written.
        pid = spawnProgram(program, arguments, out[1], apart ? err[1] : out[1]);
    } catch (...) {
        for (int fd : {out[0], out[1]}) ::close(fd);
        if (apart) for (int fd : {err[0], err[1]}) ::close(fd);
        throw;
    }
    ::close(out[1]);
    // As with out[1], the parent's write end must close before draining, or drain() would wait for
    // the deadline.
    if (apart) ::close(err[1]);
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    std::vector<std::pair<int, std::string*>> sources = {{out[0], &result.out}};
    if (apart) sources.push_back({err[0], &result.err});
    drain(sources, deadline);
    result.status = reap(pid, deadline);
    ::close(out[0]);
    if (apart) ::close(err[0]);
    return result;
}

RunningProgram::RunningProgram(const std::string& program, const std::vector<std::string>& arguments) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    try {
        pid_ = spawnProgram(program, arguments, fds[1], -1);
    } catch (...) {
        ::close(fds[0]);
        ::close(fds[1]);
        throw;
    }
    ::close(fds[1]);
    out_ = fds[0];
}

RunningProgram::~RunningProgram() {
    // After Stop, Wait or Kill pid_ is -1, so a reaped id, which the system may have given to
    // another process, is not signalled.
    if (pid_ > 0) Stop();
    ::close(out_);
}

std::string RunningProgram::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (Clock::now() < deadline) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        char c;
        if (::read(out_, &c, 1) != 1) break;
        if (c == '\n') return std::exchange(partial_, {});
        partial_ += c;
    }
    // A line not yet whole stays for the next call.
    return "";
}

int RunningProgram::Stop() {
    ::kill(pid_, SIGTERM);
    const int status = reap(pid_, Clock::now() + std::chrono::seconds(5));
    pid_ = -1;
    return status;
}

int RunningProgram::Wait(std::chrono::seconds timeout) {
    // Sends no signal at first: the program may end by itself, and is killed only once the timeout
    // has passed.
    const int status = reap(pid_, Clock::now() + timeout);
    pid_ = -1;
    return status;
}

int RunningProgram::Kill() {
    ::kill(pid_, SIGKILL);
    // Normally -1, as the program dies by a signal; one that had already exited still gives its
    // own status.
    const int status = reap(pid_, Clock::now() + std::chrono::seconds(5));
    pid_ = -1;
    return status;
}

ProgramResult runOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                            unsigned short columns, int seconds) {
    std::vector<std::string> owned = arguments;
    // Built before the fork, so the child has nothing left to do but exec.
    std::vector<char*> argv = argvOf(program, owned);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    int terminal = -1;
    // The size is set as the terminal is created, so the program finds the requested width from
    // its first query.
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    // In the child a failed exec shows up as exit status 127, whereas spawnProgram throws.
    if (pid == 0) {
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ProgramResult result;
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    // The terminal carries both standard output and standard error, so everything lands in out and
    // err stays empty.
    drain({{terminal, &result.out}}, deadline);
    result.status = reap(pid, deadline);
    ::close(terminal);
    return result;
}

}  // namespace testing_support
