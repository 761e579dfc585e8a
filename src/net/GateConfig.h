// GateConfig — which server endpoints the client talks to.  The in-app file
// "config.json" holds one JSON object of string settings per deployment
// stage; the in-app file "stage" names the stage that applies ("Develop"
// without one).  Both are read once per client world, on first use, and
// kept for the rest of its life: restarts and downloaded copies do not
// change them.  A stage or key that is not there reads as null.  Scripts
// reach every member as KSFramework.GateConfig; the SDK's event report uses
// GateUrl.  Main thread only.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "base/World.h"

namespace lua {
class Env;
}

namespace KSFramework {

class GateConfig {
public:
    GateConfig() = delete;

    // The gate configuration in the client world.
    struct State {
        // The active stage name; replaced by the trimmed text of "stage" on load.
        std::string Stage = "Develop";
        // The parsed "config.json"; empty until the first successful load.
        std::optional<nlohmann::json> ins;
    };
    static State& state() { return base::World::current().get<State>(); }

    // The whole parsed file, loading it on first use.  A missing or
    // malformed "config.json" throws and leaves nothing loaded.
    static const nlohmann::json& LoadFromJson();
    // The active stage's object, or null when the file has no such stage.
    static const nlohmann::json* Config();
    // The active stage's value for `key` as text (a non-string value in its
    // JSON text form); nullopt when the stage or the key is missing.
    static std::optional<std::string> GetValue(const std::string& key);
    // GetValue("Gate"): the gate server's base address, without trailing "/".
    static std::optional<std::string> GateUrl();
    // GetValue("Hotupdate"): the hot-update file server's base address.
    static std::optional<std::string> HotUpdateUrl();
    // The stage, once the configuration is loaded.
    static std::string GetStage();

    // Publishes the class as KSFramework.GateConfig.
    static void RegisterGlue(lua::Env& env);
};

}  // namespace KSFramework
