// GateConfig — loading "stage" and "config.json" and the lookups.
#include "net/GateConfig.h"

#include "base/Text.h"
#include "platform/engine/JsonText.h"
#include "resources/KResourceModule.h"
#include "resources/ResMgr.h"

namespace KSFramework {
namespace {

// Loads the stage name and the parsed configuration into static members that the lookups share.
// GetValue goes through Config, and Config through LoadFromJson, so whichever lookup comes first
// triggers the load. Absent entries come back as null, while malformed JSON throws.
const char* const kConfigFile = "config.json";

std::string textOf(const base::Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

const nlohmann::json& GateConfig::LoadFromJson() {
    State& loaded = state();
    if (loaded.ins) return *loaded.ins;
    if (KResourceModule::IsStreamingAssetsExists(ResMgr::state().StageFileName))
        loaded.Stage = base::trimmed(textOf(ResMgr::LoadInAppFileBytes(ResMgr::state().StageFileName)));
    const std::string text = textOf(ResMgr::LoadInAppFileBytes(kConfigFile));
    loaded.ins = engine::json_text::parse(text, kConfigFile);
    return *loaded.ins;
}

const nlohmann::json* GateConfig::Config() {
    const nlohmann::json& all = LoadFromJson();
    if (!all.is_object()) return nullptr;
    const auto stage = all.find(state().Stage);
    return stage == all.end() ? nullptr : &*stage;
}

std::optional<std::string> GateConfig::GetValue(const std::string& key) {
    const nlohmann::json* stage = Config();
    if (!stage || !stage->is_object()) return std::nullopt;
    const auto value = stage->find(key);
    if (value == stage->end() || value->is_null()) return std::nullopt;
    // A string comes back bare, since dump() would put quotes around it; the number 8080 comes
    // back as "8080".
    return value->is_string() ? value->get<std::string>() : value->dump();
}

std::optional<std::string> GateConfig::GateUrl() { return GetValue("Gate"); }

std::optional<std::string> GateConfig::HotUpdateUrl() { return GetValue("Hotupdate"); }

std::string GateConfig::GetStage() {
    LoadFromJson();
    return state().Stage;
}

}  // namespace KSFramework
