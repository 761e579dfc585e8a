// CommandLine — the program's commands and options, parsed from argv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kshost {

struct RunOptions {
    std::string game;                 // the game directory
    std::string platform = "Android"; // the platform the host believes it runs on
    bool editor = false;              // run as the editor building for `platform`
    bool development = false;         // a development build
    std::optional<std::string> data;  // the document directory
    std::uint64_t frames = 0;         // 0: until a quit request
    bool fast = false;                // frames as fast as possible instead of paced
};

struct Command {
    enum class Kind { Help, Run } kind = Kind::Help;
    RunOptions run;
};

// Throws std::invalid_argument with a message fit for the user.
Command parseCommandLine(const std::vector<std::string>& args);

const char* usage();

}  // namespace kshost
