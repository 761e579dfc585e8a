// ProgramRun — posix_spawn with two pipes, or forkpty; a poll loop reads
// until the program closes its end or the deadline passes, then the program
// is killed if it still runs.
#include "ProgramRun.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

// Starts kshost as a child process, collects what it writes and returns that with its exit status.
// Both ways of starting it follow one order: build argv from a copy of the arguments, start the
// child, drain its output, then reap it against the same deadline. Draining has to come before
// waiting, because a child blocked on a full pipe would never exit.
extern char** environ;

namespace pack_test {
namespace {

using Clock = std::chrono::steady_clock;

// The result points into the strings of args, so args must outlive it and stay unchanged. The
// program path is inserted first because an insertion moves the strings.
std::vector<char*> argvOf(std::vector<std::string>& args) {
    args.insert(args.begin(), KS_KSHOST_PROGRAM);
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
        // Wakes at least every 50 ms, so the deadline is noticed even when the child stays silent.
        if (::poll(polls.data(), polls.size(), 50) <= 0) continue;
        // Goes backwards so that erasing an entry leaves the indexes still to be visited in step
        // with polls.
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
    // With WNOHANG, 0 means the child is still running.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        ::usleep(10000);
    }
    // A child ended by a signal has no exit status and gives -1, as a timeout does.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProgramResult runProgram(const std::vector<std::string>& args, std::chrono::seconds timeout) {
    std::vector<std::string> owned = args;
    std::vector<char*> argv = argvOf(owned);
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, KS_KSHOST_PROGRAM, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    // The parent's write ends are closed by now. Were they open, read would never report the end
    // of the output.
    ProgramResult result;
    if (rc == 0) {
        const auto deadline = Clock::now() + timeout;
        drain({{out[0], &result.out}, {err[0], &result.err}}, deadline);
        result.status = reap(pid, deadline);
    }
    ::close(out[0]);
    ::close(err[0]);
    if (rc != 0) throw std::runtime_error("cannot start " KS_KSHOST_PROGRAM);
    return result;
}

ProgramResult runOnTerminal(const std::vector<std::string>& args, unsigned short columns,
                            std::chrono::seconds timeout) {
    std::vector<std::string> owned = args;
    std::vector<char*> argv = argvOf(owned);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    int terminal = -1;
    // The child gets the new terminal as standard input, output and error, with its size already
    // set.
    const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
    if (pid < 0) throw std::runtime_error("forkpty failed");
    // If execv fails, _exit ends the child without running the test process's exit handlers, and
    // the caller sees status 127.
    if (pid == 0) {
        ::execv(KS_KSHOST_PROGRAM, argv.data());
        ::_exit(127);
    }
    ProgramResult result;
    const auto deadline = Clock::now() + timeout;
    drain({{terminal, &result.out}}, deadline);
    // Reaped before the terminal is closed, since closing it would hang up on a child still
    // running.
    result.status = reap(pid, deadline);
    ::close(terminal);
    return result;
}

}  // namespace pack_test
