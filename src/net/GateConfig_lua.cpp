// GateConfig_lua — the gate configuration's script names.  JSON nodes reach
// scripts as their JSON text (nil for a missing stage), which "CJson" reads.
#include "net/GateConfig.h"

#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

std::string loadFromJson() { return GateConfig::LoadFromJson().dump(); }

std::optional<std::string> config() {
    const nlohmann::json* stage = GateConfig::Config();
    if (!stage) return std::nullopt;
    return stage->dump();
}

}  // namespace

void GateConfig::RegisterGlue(lua::Env& env) {
    lua::Class<GateConfig>(env, "KSFramework.GateConfig")
        .staticField("Stage", &GateConfig::State::Stage)
        .staticMethod("LoadFromJson", &loadFromJson)
        .staticMethod("Config", &config)
        .staticMethod("GetValue", &GateConfig::GetValue)
        .staticMethod("GateUrl", &GateConfig::GateUrl)
        .staticMethod("HotUpdateUrl", &GateConfig::HotUpdateUrl)
        .staticMethod("GetStage", &GateConfig::GetStage);
}

}  // namespace KSFramework
