// TweenManager_lua — Engine.TweenManager.
#include "platform/tween/TweenManager.h"

#include "platform/lua/Class.h"
#include "platform/tween/Glue.h"

namespace tween {
namespace {

// Offers the tween manager to scripts. Default arguments are not part of a C++ function pointer's
// type, so each kill function gets two wrappers, one leaving `complete` at its default of false
// and one passing it on, both registered under one script name. The two counts are narrowed from
// size_t to int.
int killAll() { return TweenManager::killAll(); }
int killAllCompleting(bool complete) { return TweenManager::killAll(complete); }
int kill(const std::string& id) { return TweenManager::kill(id); }
int killCompleting(const std::string& id, bool complete) { return TweenManager::kill(id, complete); }
int killTarget(const engine::Object* target) { return TweenManager::killTarget(target); }
int killTargetCompleting(const engine::Object* target, bool complete) { return TweenManager::killTarget(target, complete); }
int countOf() { return static_cast<int>(TweenManager::count()); }
int playingOf() { return static_cast<int>(TweenManager::playing()); }

}  // namespace

// To and Sequence are bound without wrappers and return tweens that are already running. Count and
// Playing have a getter only, and each read walks the list anew.
void registerTweenManagerGlue(lua::Env& env) {
    lua::Class<TweenManager>(env, "Engine.TweenManager")
        .staticMethod("To", &TweenManager::to)
        .staticMethod("Sequence", &TweenManager::sequence)
        .staticMethod("KillAll", &killAll)
        .staticMethod("KillAll", &killAllCompleting)
        .staticMethod("Kill", &kill)
        .staticMethod("Kill", &killCompleting)
        .staticMethod("KillTarget", &killTarget)
        .staticMethod("KillTarget", &killTargetCompleting)
        .staticMethod("PauseAll", &TweenManager::pauseAll)
        .staticMethod("PlayAll", &TweenManager::playAll)
        .staticMethod("CompleteAll", &TweenManager::completeAll)
        .staticProperty("Count", &countOf)
        .staticProperty("Playing", &playingOf);
}

}  // namespace tween
