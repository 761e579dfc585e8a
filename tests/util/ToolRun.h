// ToolRun — runs a system tool from a test through the shell, bounded in
// time, and hands back its exit status and standard output.
#pragma once

#include <string>

namespace util_tests {

struct ToolResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string output;
};

// Runs `command` (a shell command line whose arguments the caller has made
// safe) under `timeout`, killing it after `seconds`.
ToolResult runTool(const std::string& command, int seconds = 30);

}  // namespace util_tests
