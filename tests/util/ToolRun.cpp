// ToolRun — popen under coreutils' timeout.
#include "ToolRun.h"

#include <sys/wait.h>

#include <cstdio>
#include <stdexcept>

namespace util_tests {

// Puts timeout in front of the command, merges standard error into the output, and reads the pipe
// to its end before collecting the status.
ToolResult runTool(const std::string& command, int seconds) {
    const std::string line = "timeout " + std::to_string(seconds) + " " + command + " 2>&1";
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) throw std::runtime_error("cannot run: " + line);
    ToolResult result;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, n);
    int status = ::pclose(pipe);
    // A command stopped by timeout still counts as a normal exit, with status 124.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace util_tests
