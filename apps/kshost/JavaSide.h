// JavaSide — the platform's Java side for `kshost run`: the simulated
// classes the host calls (asset helper, player and activity, customer
// support, crash reports, notifications, text input), named by the build
// settings; the messenger that turns Java's calls into the host into the
// engine's by-name deliveries; the --java scenario played frame by frame;
// the --java-log record of every Java call.
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>

#include "CommandLine.h"
#include "platform/java/JavaScenario.h"

namespace engine {
class Engine;
}

namespace kshost {

class JavaSide {
public:
    // Defines the classes and installs the messenger; reads the scenario
    // and programs its answers, and opens the log, when the options name
    // them (std::runtime_error when they cannot be read or written).
    JavaSide(engine::Engine& engine, const RunOptions& options, const std::filesystem::path& game);
    ~JavaSide();
    JavaSide(const JavaSide&) = delete;
    JavaSide& operator=(const JavaSide&) = delete;

    // Puts the scenario's player on the scene: deliveries for frame N go
    // out in frame N's update and reach their objects in the same frame.
    void startScenario(engine::Engine& engine);

private:
    std::optional<java::JavaScenario> scenario_;
    std::ofstream log_;
};

}  // namespace kshost
