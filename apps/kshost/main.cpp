// kshost — the command-line program: runs a game directory (one client or a
// swarm of them), runs the demo, packs a game's source tree into bundles,
// lists a bundle, describes the script API.
#include <iostream>
#include <string>
#include <vector>

#include "base/World.h"

#include "Api.h"
#include "CommandLine.h"
#include "Demo.h"
#include "GameRun.h"
#include "Inspect.h"
#include "Pack.h"
#include "Swarm.h"

int main(int argc, char** argv) {
    kshost::Command command;
    try {
        command = kshost::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "kshost: " << e.what() << "\n\n" << kshost::usage();
        return 2;
    }
    // Every command runs as one client world; `run`, the swarm and the demo make
    // their clients' own.
    base::World world;
    base::WorldScope scope(world);
    try {
        switch (command.kind) {
        case kshost::Command::Kind::Help: std::cout << kshost::usage(); return 0;
        case kshost::Command::Kind::Run: return kshost::runGame(command.run);
        case kshost::Command::Kind::Swarm: return kshost::runSwarm(command.swarm);
        case kshost::Command::Kind::Demo: return kshost::runDemo(command.demo);
        case kshost::Command::Kind::Pack: return kshost::runPack(command.pack);
        case kshost::Command::Kind::Inspect: return kshost::runInspect(command.inspect);
        case kshost::Command::Kind::Api: return kshost::runApi(command.api);
        }
    } catch (const kshost::UsageError& e) {
        std::cerr << "kshost: " << e.what() << '\n';
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "kshost: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
