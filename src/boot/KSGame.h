// KSGame — the component that marks the switch from the hot-update phase to
// the game.  Main::GotoGame adds it to the boot object; a restart destroys
// it and the next GotoGame adds a new one.
//
// Its creation step, in order: Instance = this; it becomes the audio
// manager's routine runner; PrintInfos (development builds only); the boot
// object survives scene loads; AddComponents; and last the game's entry
// module "Init" is required.  An error from "Init"
// propagates out of the creation step, with the pool manager and the atlas
// handler already in place.  While it lives, it answers the engine's sprite
// atlas requests from the "uiatlas/" bundles; its handler leaves with it, so
// that the components of successive restarts never answer together.  Main
// thread only.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "base/World.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteAtlasRequests.h"

namespace lua {
class Env;
}

namespace KSFramework {

class KSGame : public engine::Component {
public:
    // The game component's statics in the client world.
    struct State {
        // The newest component; it keeps pointing at it after it is
        // destroyed (and reads null then) until the next one is created.
        engine::Ref<KSGame> Instance;
    };
    static State& state() { return base::World::current().get<State>(); }

    // In a development build, eleven lines through Log::Info: a separator,
    // the platform, the data, in-app, document and temporary cache
    // directories (the last three with a write test that leaves no file),
    // the engine version, the device model, the device identifier, the
    // graphics device version, and the separator again.  Nothing otherwise.
    static void PrintInfos();
    // Makes sure of, in order: a Lua environment, an ObjectPoolManager on
    // this object, this component's atlas handler (subscribed once) and the
    // bundle manifest.
    void AddComponents();
    // Loads the atlas from the bundle "uiatlas/" + atlasName lower-cased,
    // as the asset ResMgr::GetAssetName names, and hands it to `action`
    // (null when the bundle lacks it).  A bundle whose data cannot be opened
    // throws std::runtime_error and `action` is not called.
    void OnAtlasRequested(const std::string& atlasName, const engine::SpriteAtlasRequests::Deliver& action);

    // Publishes the class as KSFramework.KSGame.
    static void RegisterGlue(lua::Env& env);

protected:
    void awake() override;
    void onDestroy() override;

private:
    std::optional<std::size_t> _atlasSubscription;
};

}  // namespace KSFramework
