// ProgramRun — runs a program from a test with its arguments, bounded in
// time, and hands back its exit status and everything it wrote.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;  // standard output and standard error, interleaved
};

// Runs `program` with `arguments` (no shell in between), killing it after
// `seconds`.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& arguments, int seconds);

}  // namespace testing_support
