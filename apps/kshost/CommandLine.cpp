// CommandLine — hand-rolled parsing: few options, clear messages.
#include "CommandLine.h"

#include "PlatformNames.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace kshost {
namespace {

// Decimal digits only: no sign, no white space, nothing past 2^64 - 1.
std::optional<std::uint64_t> wholeNumber(const std::string& text) {
    // from_chars leaves this untouched when it finds no digits or a number that is too large, so
    // the 0 must not be taken for a result. Failure travels as an empty optional instead, and the
    // text "0" still comes back as a real 0.
    std::uint64_t value = 0;
    // Parsing stops at the first character that is not a digit without calling that an error:
    // "12x" gives 12, with end pointing at the x.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing end with the end of the text is what refuses "12x"; the error code catches numbers
    // too large for 64 bits, such as 18446744073709551616. The empty test comes before text[0] is
    // looked at.
    if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The unit only words the message. Zero is accepted here, so a caller for which it makes no sense
// has to refuse it itself, as parseScreenshot and parseSwarm do.
std::uint64_t parseCount(const std::string& option, const std::string& text, const std::string& unit = "frames") {
    const auto count = wholeNumber(text);
    if (!count) throw std::invalid_argument(option + " takes a whole number of " + unit + ", not \"" + text + "\"");
    return *count;
}

// Digits with an optional fraction ("2", "0.5"): no sign, no exponent.
double parseSeconds(const std::string& option, const std::string& text) {
    double value = 0;
    // The fixed format keeps exponents out: in "1e3" parsing stops at the e, and the end test
    // below then refuses the text.
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The test of the first character refuses "-1", ".5", "inf" and "nan", which from_chars would
    // otherwise read as numbers. Zero passes, which --ramp relies on: 0 is its default and means
    // no spreading.
    if (text.empty() || text[0] < '0' || text[0] > '9' || error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(option + " takes a number of seconds, not \"" + text + "\"");
    return value;
}

// More is a slip of the keyboard rather than a rate a game runs at.
constexpr int kMaxFps = 1000;

int parseFps(const std::string& text) {
    const auto fps = wholeNumber(text);
    // The range is checked on the 64-bit value before the cast to int, so 4294967297 is refused
    // instead of wrapping round to 1. Testing for an empty result first keeps the dereferences
    // after it valid.
    if (!fps || *fps == 0 || *fps > static_cast<std::uint64_t>(kMaxFps))
        throw std::invalid_argument("--fps takes a whole number of frames a second from 1 to " +
                                    std::to_string(kMaxFps) + ", not \"" + text + "\"");
    return static_cast<int>(*fps);
}

// Seconds, more than 0: "10", "2.5".
double parsePositiveSeconds(const std::string& option, const std::string& text) {
    // Malformed text already fails in here with that function's own message, so the test below is
    // left with zero, written as "0" or "0.0".
    const double seconds = parseSeconds(option, text);
    if (!(seconds > 0))
        throw std::invalid_argument(option + " takes a number of seconds more than 0, not \"" + text + "\"");
    return seconds;
}

// The arguments after the command word, one at a time.
class Arguments {
public:
    // Keeps a reference, so the vector must outlive the cursor. The parsers take the cursor by
    // value; a copy has its own position but reads the same strings.
    explicit Arguments(const std::vector<std::string>& args) : args_(args) {}

    // Must be called before the first current(), since the cursor starts on the command word. With
    // {"run", "game"} it answers true once, then false; after false the position is past the end
    // and current() must not be called.
    bool next() { return ++at_ < args_.size(); }
    // The reference is to the string in the caller's vector, not to anything in the cursor. A
    // parser can therefore keep it as the option's name while value() moves on to the next
    // argument.
    const std::string& current() const { return args_[at_]; }
    // The value of the option just read.
    const std::string& value() {
        // Checked before the position moves, so current() in the message still names the option
        // that lacks its value.
        if (at_ + 1 >= args_.size()) throw std::invalid_argument(current() + " needs a value");
        // The next argument is taken whatever it looks like, which lets "--stats -" name standard
        // output. The position now rests on the value, so the following next() steps to the
        // argument after it.
        return args_[++at_];
    }

private:
    const std::vector<std::string>& args_;
    std::size_t at_ = 0;  // the command word
};

// Serves both --screenshot and --expect-screenshot; the option's name is used only in messages.
// "12:shots/a.png" becomes frame 12 and file "shots/a.png".
Screenshot parseScreenshot(const std::string& option, const std::string& text) {
    // The first colon splits the text, so the file name may hold more of them: "3:a:b.png" is
    // frame 3 and file "a:b.png".
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size() || !text.ends_with(".png"))
        throw std::invalid_argument(option + " takes FRAME:FILE.png, not \"" + text + "\"");
    // A text such as ":a.png" gets this far with nothing before the colon, and parseCount refuses
    // the empty number.
    const std::uint64_t frame = parseCount(option, text.substr(0, colon));
    // parseCount lets 0 through, so it is refused here.
    if (frame == 0) throw std::invalid_argument(option + " frames count from 1");
    return {frame, text.substr(colon + 1)};
}

// There is no test of the first character as in parseSeconds, and no fixed format, so ".5" and
// "5e-4" are read as well as "0.001".
double parseShare(const std::string& option, const std::string& text) {
    double share = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), share);
    // The range test is written as a negation so that NaN, for which both comparisons are false,
    // is refused too. Both ends are allowed: 0 lets no pixel differ, 1 lets all of them.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !(share >= 0 && share <= 1))
        throw std::invalid_argument(option + " takes a share of pixels from 0 to 1, not \"" + text + "\"");
    return share;
}

// The parsers call this after their known options and before they look at plain arguments, so a
// mistyped option is reported rather than taken for a directory.
[[noreturn]] void unknownOption(const std::string& arg) {
    throw std::invalid_argument("unknown option \"" + arg + "\"");
}

// The options of one client that run and swarm share; false when the
// current argument is none of them.
bool parseClientOption(Arguments& args, RunOptions& run) {
    // Bound before any value is read, so it goes on naming the option in messages after the cursor
    // has moved.
    const std::string& arg = args.current();
    // When nothing matches, false is returned with the cursor unmoved, so the caller can test the
    // same argument against its own options. An option given twice keeps its later value.
    if (arg == "--platform") run.platform = platformNamed(args.value());
    else if (arg == "--editor") run.editor = true;
    else if (arg == "--dev") run.development = true;
    else if (arg == "--data") run.data = args.value();
    else if (arg == "--frames") run.frames = parseCount(arg, args.value());
    else if (arg == "--fast") run.fast = true;
    else if (arg == "--fps") run.fps = parseFps(args.value());
    else if (arg == "--java") run.java = args.value();
    else return false;
    return true;
}

// Each round of the loop uses up one argument, together with its value if it has one. Options and
// the game directory may come in either order, so what is required is checked only after the loop.
RunOptions parseRun(Arguments args) {
    RunOptions run;
    while (args.next()) {
        const std::string& arg = args.current();
        // The shared options must be tried first and end the round when they match; in the chain
        // below "--fast" would be reported as unknown.
        if (parseClientOption(args, run)) continue;
        // The order of this chain matters: known options, then anything else with a leading dash,
        // then the game directory. A directory whose name begins with a dash has to be written as
        // "./-name". The two screenshot options append to their lists, while the others overwrite.
        if (arg == "--allow-errors") run.allowErrors = true;
        else if (arg == "--input") run.input = args.value();
        else if (arg == "--input-timeout") run.inputTimeout = parsePositiveSeconds(arg, args.value());
        else if (arg == "--ui-dump") run.uiDump = true;
        else if (arg == "--screenshot") run.screenshots.push_back(parseScreenshot(arg, args.value()));
        else if (arg == "--expect-screenshot") run.expectedScreenshots.push_back(parseScreenshot(arg, args.value()));
        else if (arg == "--screenshot-tolerance") run.screenshotTolerance = parseShare(arg, args.value());
        else if (arg == "--audio-out") run.audioOut = args.value();
        else if (arg == "--java-log") run.javaLog = args.value();
        else if (arg.starts_with("-")) unknownOption(arg);
        else if (run.game.empty()) run.game = arg;
        else throw std::invalid_argument("run takes one game directory, got another: \"" + arg + "\"");
    }
    // An empty name stands for "not given yet", both here and in the loop, where it tells the
    // first plain argument from a second one.
    if (run.game.empty()) throw std::invalid_argument("run needs a game directory");
    return run;
}

SwarmOptions parseSwarm(Arguments args) {
    SwarmOptions swarm;
    // The shared options and the game directory go into this nested RunOptions, so
    // parseClientOption serves both commands. Options that only parseRun knows, such as --input,
    // match nothing here and are refused as unknown.
    RunOptions& client = swarm.client;
    while (args.next()) {
        const std::string& arg = args.current();
        if (parseClientOption(args, client)) continue;
        // The unit makes the message fit: "--clients ten" fails with "takes a whole number of
        // clients" instead of frames.
        if (arg == "--clients") swarm.clients = parseCount(arg, args.value(), "clients");
        else if (arg == "--ramp") swarm.rampSeconds = parseSeconds(arg, args.value());
        else if (arg == "--stats") swarm.stats = args.value();
        else if (arg.starts_with("-")) unknownOption(arg);
        else if (client.game.empty()) client.game = arg;
        else throw std::invalid_argument("swarm takes one game directory, got another: \"" + arg + "\"");
    }
    if (client.game.empty()) throw std::invalid_argument("swarm needs a game directory");
    // The default is 0 too, so leaving out --clients and giving "--clients 0" end in the same
    // message.
    if (swarm.clients == 0) throw std::invalid_argument("swarm needs --clients N, at least 1");
    return swarm;
}

// Nothing is required. Options left out stay empty, and runDemo puts its own defaults in their
// place.
DemoOptions parseDemo(Arguments args) {
    DemoOptions demo;
    while (args.next()) {
        const std::string& arg = args.current();
        if (arg == "--out") demo.out = args.value();
        else if (arg == "--game") demo.game = args.value();
        else if (arg.starts_with("-")) unknownOption(arg);
        else throw std::invalid_argument("demo takes no argument \"" + arg + "\"");
    }
    return demo;
}

PackOptions parsePack(Arguments args) {
    PackOptions pack;
    while (args.next()) {
        const std::string& arg = args.current();
        // This lookup differs from the one run uses: its result is kept as the name of the
        // bundles' folder, where run keeps an engine::Platform.
        if (arg == "--platform") pack.platform = bundlesPlatformNamed(args.value());
        else if (arg == "--escape") pack.escape = true;
        else if (arg.starts_with("-")) unknownOption(arg);
        else if (pack.source.empty()) pack.source = arg;
        else if (pack.out.empty()) pack.out = arg;
        else throw std::invalid_argument("pack takes a source tree and an output directory, got a third: \"" + arg + "\"");
    }
    // Testing the output alone is enough, because the loop fills it only once the source is set.
    // "pack SRC" therefore fails here just as a bare "pack" does.
    if (pack.out.empty()) throw std::invalid_argument("pack needs a source tree and an output directory");
    return pack;
}

// Takes the path as it stands; whether it is a bundle file or a directory is not looked at here.
// Without --source the field stays empty, so a later step can tell that no tree was named.
InspectOptions parseInspect(Arguments args) {
    InspectOptions inspect;
    while (args.next()) {
        const std::string& arg = args.current();
        if (arg == "--source") inspect.source = args.value();
        else if (arg.starts_with("-")) unknownOption(arg);
        else if (inspect.path.empty()) inspect.path = arg;
        else throw std::invalid_argument("inspect takes one bundle file or in-app directory, got another: \"" + arg + "\"");
    }
    if (inspect.path.empty()) throw std::invalid_argument("inspect needs a bundle file or an in-app directory");
    return inspect;
}

ApiOptions parseApi(Arguments args) {
    ApiOptions api;
    while (args.next()) {
        const std::string& arg = args.current();
        if (arg == "--list") api.list = true;
        else if (arg == "--luals") api.luals = args.value();
        else if (arg.starts_with("-")) unknownOption(arg);
        else throw std::invalid_argument("api takes no argument \"" + arg + "\"");
    }
    // Equal means both or neither: "--list --luals DIR" compares true with true and a bare "api"
    // compares false with false, and both are refused. What passes has exactly one of the two set,
    // which runApi needs, as it dereferences luals whenever list is false.
    if (api.list == api.luals.has_value()) throw std::invalid_argument("api needs either --list or --luals DIR");
    return api;
}

}  // namespace

// One string literal pieced together from its lines, so the pointer stays valid for the whole
// program and nobody frees it.
const char* usage() {
    // Several values in this text are set elsewhere and have to be changed together with it: the
    // limit of 1000 is kMaxFps, and the defaults for --input-timeout, --screenshot-tolerance and
    // pack's --platform are the initial values in CommandLine.h.
    return "usage: kshost run GAME [--platform NAME] [--editor] [--dev] [--data DIR] [--frames N] [--fps N]\n"
           "                  [--fast] [--allow-errors] [--audio-out FILE.wav] [--java FILE] [--java-log FILE]\n"
           "                  [--input FILE] [--input-timeout SECONDS] [--ui-dump]\n"
           "                  [--screenshot FRAME:FILE.png]...\n"
           "                  [--expect-screenshot FRAME:GOLDEN.png]... [--screenshot-tolerance SHARE]\n"
           "       kshost swarm GAME --clients N [--frames N] [--fps N] [--fast] [--ramp SECONDS]\n"
           "                  [--stats FILE] [--data DIR] [--platform NAME] [--editor] [--dev] [--java FILE]\n"
           "       kshost demo [--out DIR] [--game DIR]\n"
           "       kshost pack SRC OUT [--platform NAME] [--escape]\n"
           "       kshost inspect BUNDLE | DIR [--source SRC]\n"
           "       kshost api --list | --luals DIR\n"
           "       kshost --help\n"
           "\n"
           "  run GAME       boot the game directory GAME (in-app files in GAME/app, editor sources in\n"
           "                 GAME/Product/Lua, build settings in GAME/settings.json) and run it; the\n"
           "                 boot object carries Main and NetworkManager (docs/boot-scene.md)\n"
           "  --platform     Android (default), IPhonePlayer or iOS, WindowsPlayer or Windows, MacPlayer\n"
           "                 or MacOS, WindowsEditor, MacEditor or Other\n"
           "  --editor       run as the editor, building for the --platform target; scripts are read\n"
           "                 from GAME/Product/Lua\n"
           "  --dev          a development build\n"
           "  --data DIR     the per-user document directory, relative to the working directory like\n"
           "                 every path option (default: $XDG_DATA_HOME/kshost/NAME, else\n"
           "                 $HOME/.local/share/kshost/NAME, else kshost-data/NAME in the temporary\n"
           "                 directory; NAME is the game directory's name); the engine's cache is\n"
           "                 DIR/cache\n"
           "  --frames N     stop after N frames (default: until the game quits, a script calls\n"
           "                 os.exit, or SIGINT/SIGTERM; every end writes the run's outputs)\n"
           "  --fps N        run at N frames a second, 1 to 1000, from the first frame on (default:\n"
           "                 30, the rate the boot sets); with --fast each frame still advances the\n"
           "                 game's clock by 1/N s\n"
           "  --fast         run frames as fast as possible instead of at the frame rate\n"
           "  --allow-errors exit 0 after script errors; without it a run in which a script failed (an\n"
           "                 error in a behaviour's Start or Update, a failed require, a failing callback\n"
           "                 or finalizer: each logged with its Lua stack traceback) goes on to its end,\n"
           "                 then exits 1 with the last line \"kshost: N script errors; the first:\n"
           "                 MESSAGE\"; the status a script gives os.exit wins over that\n"
           "  --audio-out FILE.wav\n"
           "                 write everything the game played, mixed, as a 16-bit PCM stereo 44,100 Hz\n"
           "                 WAV file (complete when the run ends)\n"
           "  --java FILE    script the platform's Java side from FILE (docs/java-scenario.md): what\n"
           "                 Java methods answer, and which calls Java makes into the game at which frame\n"
           "  --java-log FILE  write every call the game makes on the Java side to FILE, one per line:\n"
           "                 class, method, Java signature and each argument's Java type and value\n"
           "                 (credentials masked)\n"
           "  --input FILE   deliver the clicks and typing of FILE to the UI (docs/ui-input.md): a\n"
           "                 step with a frame runs in that frame, one without waits for the step\n"
           "                 before it and for its target; a step that finds no target, or waits\n"
           "                 too long, is an error and the exit code is 1; a step at a frame past\n"
           "                 --frames is a usage error\n"
           "  --input-timeout SECONDS\n"
           "                 how long (game time) a step without a frame waits for its target\n"
           "                 (default 10)\n"
           "  --ui-dump      print the UI tree (windows, objects, places, sizes, texts) after the last frame\n"
           "  --screenshot FRAME:FILE.png\n"
           "                 write the UI stage as drawn at the end of frame FRAME to FILE.png\n"
           "                 (repeatable); a FRAME past --frames is a usage error\n"
           "  --expect-screenshot FRAME:GOLDEN.png\n"
           "                 compare the stage at the end of frame FRAME with GOLDEN.png (repeatable): a\n"
           "                 pixel differs when a channel differs by more than 8 of 255; when more than\n"
           "                 the --screenshot-tolerance share of pixels differs, the run exits 1 with the\n"
           "                 share on its last line and writes GOLDEN.actual.png (what was drawn) and\n"
           "                 GOLDEN.diff.png (the differing pixels in red) beside GOLDEN; a missing\n"
           "                 GOLDEN is an error too, and GOLDEN.actual.png is written to adopt; a FRAME\n"
           "                 past --frames is a usage error\n"
           "  --screenshot-tolerance SHARE\n"
           "                 the share of pixels, 0 to 1, that may differ from a golden (default: 0.001)\n"
           "\n"
           "  swarm GAME     run N clients of the game at once in this process, each a client world on a\n"
           "                 thread of its own (docs/swarm.md); scripts read the client's number, 0 to\n"
           "                 N-1, as KSFramework.Main.Instance:GetData(\"swarm.client\")\n"
           "  --clients N    how many clients\n"
           "  --data DIR     client K's document directory is DIR/K, its console goes to\n"
           "                 DIR/K/console.log (default DIR: kshost-swarm)\n"
           "  --fps N        each client's target frame rate, as in run\n"
           "  --ramp SECONDS start the clients evenly spread over SECONDS (default: all at once)\n"
           "  --stats FILE   write one JSON object per line to FILE (- for standard output): each\n"
           "                 boot, script error, connect, disconnect, failure and end of a client, and\n"
           "                 a summary each second\n"
           "                 --frames, --fast, --platform, --editor, --dev and --java apply to every\n"
           "                 client as in run; a client fails on a script error, a failed boot, an\n"
           "                 exception or a non-zero status, and never stops the others; the end\n"
           "                 prints clients, failed and frames, and the status is 1 if any failed\n"
           "\n"
           "  demo           run the sample game end to end against servers the program starts on\n"
           "                 loopback: version 1 boots, its hot-update script downloads version 2 over\n"
           "                 HTTP, the client restarts into it, logs in at the game server over TCP,\n"
           "                 opens its window, clicks its button and plays music; each step is shown\n"
           "                 as it happens, and a summary ends the run\n"
           "  --out DIR      where the run's files go: the deployed game, its document directory, the\n"
           "                 screenshot and the WAV of the run (default: kshost-demo); an existing DIR\n"
           "                 must be empty or an earlier demo's\n"
           "  --game DIR     the built sample game (default: examples/sample beside the program's\n"
           "                 build directory)\n"
           "\n"
           "  pack SRC OUT   build the in-app directory OUT (bundles, manifest, version.txt, stage,\n"
           "                 config.json) from the source tree SRC (docs/pack.md); OUT is replaced\n"
           "                 whole, and only when it is new, empty or an earlier pack's output; its\n"
           "                 files.txt (\"md5 size path\" per file but config.json) makes OUT a\n"
           "                 hot-update release that any static file server can serve\n"
           "  --platform     the bundles' platform: Android (default), iOS or IPhonePlayer, MacOS or\n"
           "                 MacPlayer, Windows or WindowsPlayer; not an editor, whose bundles are\n"
           "                 those of the platform it builds for\n"
           "  --escape       pass every bundle file through the escape transform\n"
           "\n"
           "  inspect BUNDLE list the assets of a bundle file (plain or escaped) with kinds and sizes\n"
           "  inspect DIR    list the bundles of the in-app directory DIR (a pack's OUT, such as GAME/app)\n"
           "                 by the source path each was packed from, with asset counts and file sizes\n"
           "  --source SRC   the source tree that names DIR's bundles (default: GAME/Product beside\n"
           "                 GAME/app); without one, bundles named by an MD5 show as ?\n"
           "\n"
           "  api --list     print the script API: every class scripts can reach, with its base and its\n"
           "                 members (kind, parameter and result types, one line per overload), sorted\n"
           "  api --luals DIR\n"
           "                 write Lua language-server annotation files of that API to DIR, one per\n"
           "                 namespace root (KSFramework.lua, Engine.lua, UI.lua, ...), for completion\n"
           "                 and type checks in a game team's editor\n"
           "\n"
           "exit status: 0 done (or the status a script gave os.exit), 1 an error (a failed boot, script\n"
           "errors without --allow-errors, a failed --input step, a screenshot unlike its golden), 2 a\n"
           "usage error (options that contradict each other or the files they name included)\n";
}

// Expects the arguments without the program's name, so args[0] is the command word. Only the
// options of the chosen command are filled in; the others keep their defaults and kind says which
// to read.
Command parseCommandLine(const std::vector<std::string>& args) {
    Command command;
    // Giving no command is an error, not a request for help, and the test has to come before
    // args[0] is read.
    if (args.empty()) throw std::invalid_argument("a command is needed");
    // kind starts out as Help, so the untouched command is already the answer. Help is recognised
    // only in first place: "run --help" fails as an unknown option.
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") return command;
    if (args[0] == "run") {
        command.kind = Command::Kind::Run;
        // The cursor gets the whole list, command word included, because its first next() steps
        // over that word.
        command.run = parseRun(Arguments(args));
    } else if (args[0] == "swarm") {
        command.kind = Command::Kind::Swarm;
        command.swarm = parseSwarm(Arguments(args));
    } else if (args[0] == "demo") {
        command.kind = Command::Kind::Demo;
        command.demo = parseDemo(Arguments(args));
    } else if (args[0] == "pack") {
        command.kind = Command::Kind::Pack;
        command.pack = parsePack(Arguments(args));
    } else if (args[0] == "inspect") {
        command.kind = Command::Kind::Inspect;
        command.inspect = parseInspect(Arguments(args));
    } else if (args[0] == "api") {
        command.kind = Command::Kind::Api;
        command.api = parseApi(Arguments(args));
    } else {
        // Command words are matched exactly, case included, so "Run" ends up here.
        throw std::invalid_argument("unknown command \"" + args[0] + "\"");
    }
    return command;
}

}  // namespace kshost
