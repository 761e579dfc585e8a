// CommandLine — hand-rolled parsing: few options, clear messages.
#include "CommandLine.h"

#include <stdexcept>

namespace kshost {
namespace {

std::uint64_t parseCount(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || text[0] == '-')
        throw std::invalid_argument(option + " takes a whole number of frames, not \"" + text + "\"");
    return value;
}

}  // namespace

const char* usage() {
    return "usage: kshost run GAME [--platform NAME] [--editor] [--dev] [--data DIR] [--frames N] [--fast]\n"
           "       kshost --help\n"
           "\n"
           "  run GAME       boot the game directory GAME (in-app files in GAME/app, editor sources in\n"
           "                 GAME/Product/Lua, build settings in GAME/settings.json) and run it\n"
           "  --platform     Android (default), IPhonePlayer, WindowsPlayer, MacPlayer, WindowsEditor,\n"
           "                 MacEditor or Other\n"
           "  --editor       run as the editor, building for the --platform target; scripts are read\n"
           "                 from GAME/Product/Lua\n"
           "  --dev          a development build\n"
           "  --data DIR     the per-user document directory (default: one per game under the user's\n"
           "                 data directory)\n"
           "  --frames N     stop after N frames\n"
           "  --fast         run frames as fast as possible instead of at the target frame rate\n";
}

Command parseCommandLine(const std::vector<std::string>& args) {
    Command command;
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") return command;
    if (args[0] != "run") throw std::invalid_argument("unknown command \"" + args[0] + "\"");

    command.kind = Command::Kind::Run;
    auto& run = command.run;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--platform") run.platform = value();
        else if (arg == "--editor") run.editor = true;
        else if (arg == "--dev") run.development = true;
        else if (arg == "--data") run.data = value();
        else if (arg == "--frames") run.frames = parseCount(arg, value());
        else if (arg == "--fast") run.fast = true;
        else if (arg.starts_with("-")) throw std::invalid_argument("unknown option \"" + arg + "\"");
        else if (run.game.empty()) run.game = arg;
        else throw std::invalid_argument("run takes one game directory, got another: \"" + arg + "\"");
    }
    if (run.game.empty()) throw std::invalid_argument("run needs a game directory");
    return command;
}

}  // namespace kshost
