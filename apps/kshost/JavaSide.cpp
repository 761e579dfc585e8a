// JavaSide — the simulated Java side of a run.
#include "JavaSide.h"

#include <stdexcept>
#include <utility>

#include "base/BuildSettings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/java/AndroidAssetHelper.h"
#include "platform/java/JavaScenario.h"
#include "platform/java/PlatformClasses.h"
#include "platform/java/Registry.h"

namespace kshost {
namespace {

using KSFramework::BuildSettings;

// Plays a scenario: each frame's deliveries, from its update step.
class ScenarioPlayer : public engine::Component {
public:
    explicit ScenarioPlayer(java::JavaScenario scenario) : scenario_(std::move(scenario)) {}

protected:
    void update() override { scenario_.deliver(engine().frameCount()); }

private:
    java::JavaScenario scenario_;
};

void defineClasses(const engine::Engine& engine, const std::filesystem::path& game) {
    // On Android the in-app files live inside the package and are read
    // through the asset helper.
    java::defineAndroidAssetHelper(BuildSettings::Get("AndroidAssetHelperClass"), game / "app");
    java::definePlatformClasses(engine.settings().screenWidth, engine.settings().screenHeight);
}

}  // namespace

JavaSide::JavaSide(engine::Engine& engine, const RunOptions& options, const std::filesystem::path& game) {
    defineClasses(engine, game);
    // The Java side reaches the host the way it does on a device: by name,
    // on the main thread.
    java::Registry::setMessenger([&engine](const std::string& object, const std::string& method,
                                           const std::string& arg) { engine.postMessage(object, method, arg); });
    if (options.javaLog) {
        log_.open(*options.javaLog, std::ios::trunc);
        if (!log_) throw std::runtime_error("cannot write the Java call log " + *options.javaLog);
        java::Registry::setCallListener([this](const java::Call& call) { log_ << call << '\n' << std::flush; });
    }
    if (options.java) {
        scenario_ = java::JavaScenario::load(*options.java);
        scenario_->applyAnswers();
    }
}

JavaSide::~JavaSide() {
    java::Registry::setCallListener(nullptr);
    java::Registry::setMessenger(nullptr);
}

void JavaSide::startScenario(engine::Engine& engine) {
    if (!scenario_) return;
    auto* player = engine.createObject("JavaSide");
    player->markSurvivesSceneLoad();
    player->addComponent<ScenarioPlayer>(*scenario_);
}

}  // namespace kshost
