// InitSdk_report — TrackGameEvent: the event report to the gate server and
// the same event to the Java side.
#include "sdk/InitSdk.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/Console.h"
#include "net/GateConfig.h"
#include "net/NetworkManager.h"
#include "util/Util.h"

namespace KSFramework {
namespace {

// Sends one game event two ways: as a JSON post to the gate server, then as a Java call on the
// activity. Both the activity and the NetworkManager are checked before anything is sent, so a
// missing one stops both. An absent argument becomes JSON null, while an empty string stays "", so
// the server can tell them apart.
nlohmann::ordered_json textOrNull(const std::optional<std::string>& text) {
    return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
}

}  // namespace

void InitSdk::TrackGameEvent(const std::optional<std::string>& eventName, const std::optional<std::string>& key,
                             const std::optional<std::string>& value, const std::optional<std::string>& player_id,
                             const std::optional<std::string>& server_id) {
    const java::Object& javaActivity = activity();
    NetworkManager* manager = NetworkManager::state().Instance.get();
    if (!manager) throw std::logic_error("InitSdk.TrackGameEvent: no NetworkManager to post with");
    const State& sdk = state();

    nlohmann::ordered_json report;
    report["device_id"] = Util::GetUdid();
    report["app_version"] = sdk.LocalVersion;
    report["pkg_version"] = sdk.PkgVersion;
    report["player_id"] = textOrNull(player_id);
    report["server_id"] = textOrNull(server_id);
    report["event"] = textOrNull(eventName);
    report["key"] = textOrNull(key);
    report["value"] = textOrNull(value);
    const std::string url = GateConfig::GateUrl().value_or("") + "/auth/reportevent";
    // The outcome is only logged: a failed report never reaches the scripts.
    manager->PostJson(url, report.dump(), [name = key.value_or("")](const std::string&, const std::string&) {
        base::Console::log("Report Event: " + name);
    });
    javaActivity.call("trackGameEvent", eventName, key, value);
}

}  // namespace KSFramework
