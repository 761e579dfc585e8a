// ProgramRun — runs the kshost program from a test, bounded in time, with
// its standard output and error apart, or on a pseudo-terminal as a user
// would see it.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace pack_test {

struct ProgramResult {
    int status = -1;  // the exit status; -1 when it did not exit in time or normally
    std::string out;  // on a terminal: everything the terminal showed
    std::string err;
};

ProgramResult runProgram(const std::vector<std::string>& args,
                         std::chrono::seconds timeout = std::chrono::seconds(30));
// Standard output and error on one terminal `columns` wide.
ProgramResult runOnTerminal(const std::vector<std::string>& args, unsigned short columns,
                            std::chrono::seconds timeout = std::chrono::seconds(30));

}  // namespace pack_test
