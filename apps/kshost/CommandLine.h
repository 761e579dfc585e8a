// CommandLine — the program's commands (run, swarm, demo, pack, inspect, api) and their
// options, parsed from argv.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kshost {

// A screenshot of the UI stage taken at the end of a frame.
struct Screenshot {
    std::uint64_t frame = 0;
    std::string file;
};

struct RunOptions {
    std::string game;                 // the game directory
    std::string platform = "Android"; // the platform the host believes it runs on
    bool editor = false;              // run as the editor building for `platform`
    bool development = false;         // a development build
    std::optional<std::string> data;  // the document directory
    std::uint64_t frames = 0;         // 0: until a quit request
    bool fast = false;                // frames as fast as possible instead of paced
    std::optional<std::string> audioOut;  // the WAV file the run's mixed sound goes to
    std::optional<std::string> java;     // a Java scenario: answers and deliveries by frame
    std::optional<std::string> javaLog;  // where to write every Java call, one per line
    std::optional<std::string> input; // a file of timed clicks and typing
    bool uiDump = false;              // print the UI tree after the last frame
    std::vector<Screenshot> screenshots;
};

// Many clients of one game in one process (docs/swarm.md).
struct SwarmOptions {
    // What every client runs with: the game, --platform, --editor, --dev,
    // --java, --frames, --fast; `data` is the root of the clients' document
    // directories (client N's is data/N).
    RunOptions client;
    std::uint64_t clients = 0;
    std::optional<int> fps;               // each client's target frame rate after its boot
    double rampSeconds = 0;               // clients start spread over this time
    std::optional<std::string> stats;     // the JSON-lines file of events, "-" for standard output
};

struct PackOptions {
    std::string source;                // the game's source tree
    std::string out;                   // the in-app directory to build
    std::string platform = "Android";  // the bundles' platform: Android, iOS, MacOS or Windows
    bool escape = false;               // bundle files through the escape transform
};

struct InspectOptions {
    std::string bundle;  // a bundle file, plain or escaped
};

// Exactly one of the two is asked for.
struct ApiOptions {
    bool list = false;                  // print the script API as text
    std::optional<std::string> luals;   // the directory to write annotation files to
};

struct DemoOptions {
    std::optional<std::string> out;   // where the run's files go (default: kshost-demo)
    std::optional<std::string> game;  // the built sample game (default: the one beside the program)
};

struct Command {
    enum class Kind { Help, Run, Swarm, Demo, Pack, Inspect, Api } kind = Kind::Help;
    RunOptions run;
    SwarmOptions swarm;
    DemoOptions demo;
    PackOptions pack;
    InspectOptions inspect;
    ApiOptions api;
};

// Throws std::invalid_argument with a message fit for the user.
Command parseCommandLine(const std::vector<std::string>& args);

const char* usage();

}  // namespace kshost
