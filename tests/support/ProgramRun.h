// ProgramRun — runs a program from a test with its arguments (no shell in
// between), bounded in time, and hands back its exit status and what it
// wrote: standard output and error apart or interleaved, or on a
// pseudo-terminal as a user would see it.  A program that keeps running
// (a server) is started as a RunningProgram and read line by line.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int status = -1;  // the exit status; -1 when it did not exit in time or normally
    std::string out;  // joined or on a terminal: everything the program wrote
    std::string err;
};

enum class Streams { Apart, Joined };

// Runs `program` (looked up on PATH when it has no slash), killing it after
// `seconds`.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments, int seconds = 30,
                         Streams streams = Streams::Joined);
// Standard output and error on one terminal `columns` wide.
ProgramResult runOnTerminal(const std::string& program, const std::vector<std::string>& arguments,
                            unsigned short columns, int seconds = 30);

// Starts `program` with standard output to the descriptor `out` and
// standard error to `err` (left as it is when -1); throws when it cannot.
pid_t spawnProgram(const std::string& program, const std::vector<std::string>& arguments, int out, int err);

// A program that runs alongside the test, its standard output read line by
// line; stopped with SIGTERM (then SIGKILL) when it goes away.
class RunningProgram {
public:
    // Starts `program` with `arguments`; throws when it cannot be started.
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments);
    ~RunningProgram();
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    // One line of output, or "" when none comes whole within `timeout` (what
    // came of it is kept for the next call).
    std::string ReadLine(std::chrono::milliseconds timeout);
    // Sends SIGTERM and returns the exit status, or -1 if it did not end
    // within five seconds (it is then killed).
    int Stop();
    // Waits for the program to end by itself and returns its exit status;
    // -1 if it does not within `timeout` (it is then killed).
    int Wait(std::chrono::seconds timeout);
    // Sends SIGKILL and reaps it: the program ends wherever it was, with no
    // chance to clean up.  Returns the exit status of a program that had
    // already ended, -1 when the signal ended it.
    int Kill();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string partial_;  // what has come of the line being read
};

}  // namespace testing_support
