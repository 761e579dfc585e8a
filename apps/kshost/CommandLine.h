// CommandLine — the program's commands (run, swarm, demo, pack, inspect, api) and their
// options, parsed from argv.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Settings.h"

namespace kshost {

// A screenshot of the UI stage taken at the end of a frame.
struct Screenshot {
    std::uint64_t frame = 0;
    std::string file;
};

struct RunOptions {
    std::string game;                 // the game directory
    engine::Platform platform = engine::Platform::Android; // the platform the host believes it runs on
    bool editor = false;              // run as the editor building for `platform`
    bool development = false;         // a development build
    std::optional<std::string> data;  // the document directory
    std::uint64_t frames = 0;         // 0: until a quit request
    bool fast = false;                // frames as fast as possible instead of paced
    std::optional<int> fps;           // the frame rate of the run; unset: the one the boot sets
    bool allowErrors = false;         // script errors leave the exit status alone
    std::optional<std::string> audioOut;  // the WAV file the run's mixed sound goes to
    std::optional<std::string> java;     // a Java scenario: answers and deliveries by frame
    std::optional<std::string> javaLog;  // where to write every Java call, one per line
    std::optional<std::string> input; // a file of timed clicks and typing
    double inputTimeout = 10;         // seconds of game time a step without a frame waits for its target
    bool uiDump = false;              // print the UI tree after the last frame
    std::vector<Screenshot> screenshots;
    std::vector<Screenshot> expectedScreenshots;  // goldens the stage must match
    double screenshotTolerance = 0.001;  // the share of pixels that may differ from a golden
};

// Many clients of one game in one process (docs/swarm.md).
struct SwarmOptions {
    // What every client runs with: the game, --platform, --editor, --dev,
    // --java, --frames, --fast; `data` is the root of the clients' document
    // directories (client N's is data/N).
    RunOptions client;
    std::uint64_t clients = 0;
    double rampSeconds = 0;               // clients start spread over this time
    std::optional<std::string> stats;     // the JSON-lines file of events, "-" for standard output
};

struct PackOptions {
    std::string source;                // the game's source tree
    std::string out;                   // the in-app directory to build
    std::string platform = "Android";  // the bundles' folder: Android, iOS, MacOS or Windows
    bool escape = false;               // bundle files through the escape transform
};

struct InspectOptions {
    std::string path;                   // a bundle file (plain or escaped) or an in-app directory
    std::optional<std::string> source;  // the directory's source tree (default: GAME/Product beside GAME/app)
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

// Options that contradict each other or what a file they name holds, found
// once the files are read; the program exits with its usage-error status.
class UsageError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Throws std::invalid_argument with a message fit for the user.
Command parseCommandLine(const std::vector<std::string>& args);

const char* usage();

}  // namespace kshost
