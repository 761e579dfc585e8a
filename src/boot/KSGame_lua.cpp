// KSGame_lua — the game component's script names.
#include "boot/KSGame.h"

#include "platform/lua/Class.h"

namespace KSFramework {
namespace {

engine::Ref<KSGame> instance() { return KSGame::state().Instance; }
void setInstance(engine::Ref<KSGame> game) { KSGame::state().Instance = std::move(game); }

}  // namespace

void KSGame::RegisterGlue(lua::Env& env) {
    lua::Class<KSGame>(env, "KSFramework.KSGame")
        .staticProperty("Instance", &instance, &setInstance);
}

}  // namespace KSFramework
