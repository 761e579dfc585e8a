// GameRun — the client's world, platform facts from the options, the
// console to the run's output, the Java side, the bridge objects, the boot
// scene, the optional WAV capture of the mix, the frame loop, then the end
// of the run in its order.
#include "GameRun.h"

#include "BridgeObjects.h"
#include "JavaSide.h"
#include "QuitOnSignal.h"
#include "ScriptErrors.h"
#include "UiCapture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <stdexcept>

#include "base/BuildSettings.h"
#include "base/Console.h"
#include "boot/BootScene.h"
#include "boot/ClientWorld.h"
#include "boot/ExitRequest.h"
#include "boot/Main.h"
#include "boot/ScriptApi.h"
#include "net/SocketClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FailureText.h"
#include "platform/engine/WavWriter.h"
#include "platform/ui/InputPlayer.h"
#include "platform/ui/InputScript.h"
#include "script/LuaModule.h"

namespace kshost {
namespace {

namespace fs = std::filesystem;

// The build target an editor run pretends to build for. Whatever is not one of the four players
// falls to Other.
engine::BuildTarget buildTargetOf(engine::Platform platform) {
    switch (platform) {
    case engine::Platform::Android: return engine::BuildTarget::Android;
    case engine::Platform::IPhonePlayer: return engine::BuildTarget::IOS;
    case engine::Platform::WindowsPlayer: return engine::BuildTarget::WindowsStandalone64;
    case engine::Platform::MacPlayer: return engine::BuildTarget::MacStandalone;
    default: return engine::BuildTarget::Other;
    }
}

fs::path userDataRoot() {
    // A variable that is set but empty counts as unset, so XDG_DATA_HOME="" falls through to HOME,
    // and without either the data goes under the temporary directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "kshost";
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".local/share/kshost";
    return fs::temp_directory_path() / "kshost-data";
}

void describeGame(engine::Settings& settings, const RunOptions& options, const fs::path& game) {
    const auto platform = options.platform;
    if (options.editor && !engine::isEditor(platform)) {
        settings.platform = engine::Platform::MacEditor;
        settings.editorBuildTarget = buildTargetOf(platform);
    } else {
        settings.platform = platform;
    }
    settings.developmentBuild = options.development;

    const fs::path data = options.data ? fs::path(*options.data) : userDataRoot() / game.filename();
    // Under the game's own data, so that runs leave nothing behind elsewhere.
    const fs::path cache = data / "cache";
    fs::create_directories(data);
    fs::create_directories(cache);
    settings.applicationDataDirectory = game.string();
    settings.inAppDataDirectory = (game / "app").string();
    settings.persistentDataDirectory = data.string();
    settings.temporaryCacheDirectory = cache.string();
}

// Every console message of the client on `out`, warnings and errors marked,
// and its script errors counted.
class ConsoleEcho {
public:
    ConsoleEcho(std::ostream& out, ScriptErrors& errors)
        : token_(base::Console::subscribe([&out, &errors](const base::ConsoleMessage& message) {
              errors.see(message);
              const char* mark = message.severity == base::Severity::Error     ? "[error] "
                                 : message.severity == base::Severity::Warning ? "[warning] "
                                                                                  : "";
              out << mark << message.text;
              if (message.text.empty() || message.text.back() != '\n') out << '\n';
              out.flush();
          })) {}
    ~ConsoleEcho() { base::Console::unsubscribe(token_); }
    ConsoleEcho(const ConsoleEcho&) = delete;
    ConsoleEcho& operator=(const ConsoleEcho&) = delete;

private:
    std::size_t token_;
};

ui::InputScript readInputScript(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::invalid_argument("cannot read the input file " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    try {
        return ui::InputScript::parse(text.str());
    } catch (const std::invalid_argument& error) {
        // Rethrown as the same type with the file's name in front, since the parser sees only the
        // text and cannot say where it came from.
        throw std::invalid_argument(file.string() + ": " + error.what());
    }
}

// A screenshot, a golden check or an input step that the frame limit would
// never reach.
void checkFrameLimit(const RunOptions& options, const std::optional<ui::InputScript>& input) {
    if (options.frames == 0) return;
    const std::string past = " is past the last frame of the run (--frames " + std::to_string(options.frames) + ")";
    const auto checkShots = [&](const char* option, const std::vector<Screenshot>& shots) {
        for (const Screenshot& shot : shots)
            if (shot.frame > options.frames)
                throw UsageError(std::string(option) + " " + std::to_string(shot.frame) + ":" + shot.file +
                                 ": frame " + std::to_string(shot.frame) + past);
    };
    checkShots("--screenshot", options.screenshots);
    checkShots("--expect-screenshot", options.expectedScreenshots);
    if (!input) return;
    for (const ui::InputStep& step : input->steps())
        if (step.frame > options.frames)
            throw UsageError(*options.input + ": input line " + std::to_string(step.line) + ": frame " +
                             std::to_string(step.frame) + past);
}

// The pack that makes a game's in-app files, from the source tree the game
// directory keeps beside them when it has one.
std::string howToPack(const fs::path& game) {
    const fs::path source = game / "Product";
    const std::string app = (game / "app").string();
    if (fs::is_directory(source)) return "`kshost pack " + source.string() + " " + app + "` makes it";
    return "`kshost pack SRC " + app + "` makes it from the game's source tree SRC";
}

}  // namespace

int runGame(const RunOptions& given, const AddTools& addTools, std::ostream& out) {
    // The game directory becomes the working directory: the option paths
    // keep meaning what they meant where the user typed them.
    RunOptions options = given;
    if (options.java) options.java = fs::absolute(*options.java).string();
    if (options.javaLog) options.javaLog = fs::absolute(*options.javaLog).string();
    if (options.data) options.data = fs::absolute(*options.data).string();
    const fs::path game = fs::weakly_canonical(fs::absolute(options.game));
    // Taken relative to where the user started us, before we move into the game.
    const std::optional<fs::path> audioTarget =
        options.audioOut ? std::optional<fs::path>(fs::absolute(*options.audioOut)) : std::nullopt;
    if (!fs::is_directory(game)) throw std::invalid_argument("no game directory at " + game.string());
    if (!fs::is_directory(game / "app"))
        throw std::invalid_argument("the game directory " + game.string() +
                                    " has no app/ folder of in-app files; " + howToPack(game));

    // Read before the working directory moves to the game.
    std::optional<ui::InputScript> input;
    if (options.input) input = readInputScript(fs::absolute(*options.input));
    checkFrameLimit(options, input);
    std::vector<Screenshot> screenshots = options.screenshots;
    for (Screenshot& shot : screenshots) shot.file = fs::absolute(shot.file).string();
    UiCapture::Goldens goldens{options.expectedScreenshots, options.screenshotTolerance};
    for (Screenshot& golden : goldens.screenshots) golden.file = fs::absolute(golden.file).string();

    // The client's world is current on this thread from here on.
    KSFramework::ClientWorld client;
    KSFramework::BuildSettings::Load(game / "settings.json");
    KSFramework::SocketClient::LoadBounds();
    fs::current_path(game);
    // Every Lua environment of the run gets the script-facing classes.
    KSFramework::LuaModule::state().ScriptClasses = &KSFramework::ScriptApi::RegisterAll;

    ScriptErrors scriptErrors;
    ConsoleEcho echo(out, scriptErrors);
    // However the run ends, the client ends in its order while its console
    // is still echoed: what finalizers print is part of the run.
    struct EndClient {
        KSFramework::ClientWorld& client;
        ~EndClient() { client.end(); }
    } endClient{client};

    engine::Engine& engine = client.engine();
    describeGame(engine.settings(), options, game);
    JavaSide javaSide(engine, options, game);
    addBridgeObjects(engine);
    std::optional<engine::WavWriter> audioOut;
    if (audioTarget) {
        audioOut.emplace(*audioTarget);
        engine.audioMixer().setOutput([&audioOut](std::span<const float> frames) { audioOut->write(frames); });
    }

    const engine::Ref<KSFramework::Main> main(&KSFramework::BootScene::Build(engine));
    javaSide.startScenario(engine);

    auto* tools = engine.createObject("kshost.UiTools");
    tools->markSurvivesSceneLoad();
    tools->addComponent<QuitOnSignal>();
    ui::InputPlayer* player = input ? tools->addComponent<ui::InputPlayer>(std::move(*input), options.inputTimeout) : nullptr;
    UiCapture* capture = screenshots.empty() && goldens.screenshots.empty()
                             ? nullptr
                             : tools->addComponent<UiCapture>(std::move(screenshots), std::move(goldens));
    if (addTools) addTools(*tools);

    // Main boots the client in the first frame and sets the frame rate
    // there; --fps holds from that frame on all the same.  After a failed
    // boot nothing would ever run, so the program ends on the error.
    const auto applyFps = [&] {
        if (options.fps) engine.setTargetFrameRate(*options.fps);
    };
    engine::RunOptions run;
    run.pace = options.fast ? engine::Pace::AsFastAsPossible : engine::Pace::WallClock;
    run.frameLimit = 1;
    applyFps();
    engine.run(run);
    if (main && main->bootFailure())
        throw std::runtime_error("the boot failed: " + engine::failureText(main->bootFailure()));
    applyFps();
    if (options.frames != 1) {
        run.frameLimit = options.frames == 0 ? 0 : options.frames - 1;
        engine.run(run);
    }

    // The frame loop has stopped: what the run leaves behind, then the
    // client's end.
    engine.audioMixer().setOutput(nullptr);
    if (audioOut) audioOut->finish();
    if (options.uiDump) UiCapture::printTree(out);
    const std::optional<int> requested = KSFramework::ExitRequest::Requested();
    if (player) player->endRun();
    const bool inputFailed = player && player->failures() > 0;
    const std::vector<std::string> goldenFailures = capture ? capture->goldenFailures() : std::vector<std::string>{};
    // Finalizers run in the end, and their errors count.
    client.end();
    out.flush();
    if (requested) return *requested;
    if (scriptErrors.count() > 0 && !options.allowErrors) throw std::runtime_error(scriptErrors.summary());
    if (!goldenFailures.empty())
        throw std::runtime_error(goldenFailures.size() == 1 ? goldenFailures.front()
                                                            : std::to_string(goldenFailures.size()) +
                                                                  " screenshots unlike their goldens; the last: " +
                                                                  goldenFailures.back());
    return inputFailed ? 1 : 0;
}

}  // namespace kshost
