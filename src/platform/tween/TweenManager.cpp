// TweenManager — the list of running tweens and its driver object.
#include "platform/tween/TweenManager.h"

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/World.h"
#include "platform/engine/Engine.h"
#include "platform/lua/ScriptCallback.h"
#include "platform/tween/FrameStep.h"
#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenSettings.h"

namespace tween {
namespace {

// The running tweens belong to the script generation that made them: a
// restart ends them with the environment their callbacks came from.
struct Running {
    static constexpr bool perGeneration = true;

    std::vector<std::shared_ptr<Tween>> items;
    // Counts clear() calls, so that a step notices one made by a callback.
    std::uint64_t clearings = 0;
    // Reads as empty once the object is destroyed, which makes the next added tween look for or
    // create a driver again.
    engine::Ref<engine::SceneObject> driver;
};

Running& running() { return base::World::current().get<Running>(); }

void makeDriver() {
    // Without an engine the tweens are still listed and move when update is called directly. The
    // driver is tried again with each tween added.
    if (!engine::Engine::hasCurrent()) return;
    engine::Ref<engine::SceneObject>& driver = running().driver;
    if (driver) return;
    engine::Engine& engine = engine::Engine::current();
    // An object already there under this name is taken as it is. Adding a second TweenDriver to it
    // would step every tween twice a frame.
    engine::SceneObject* object = engine.find(TweenManager::DriverObjectName);
    if (!object) {
        object = engine.createObject(std::string(TweenManager::DriverObjectName));
        // The tweens outlast a scene load, so the object that steps them has to as well.
        object->markSurvivesSceneLoad();
        object->addComponent<TweenDriver>();
    }
    driver = object;
}

// Runs `action` on one tween, its callbacks guarded: a failure is reported
// and kills that tween alone.  False when it failed.
template <class Action>
bool guarded(Tween& tween, Action&& action) {
    const std::string kind = tween.kind();
    if (lua::callGuarded("A " + kind, action)) return true;
    // The kill is guarded too, as onKill may fail in its turn. The tween is dead even then,
    // because kill marks it before firing the callback, and if onKill was the first failure this
    // second kill does nothing.
    lua::callGuarded("The kill callback of a " + kind, [&] { tween.kill(); });
    return false;
}

// Calls `action` on every live tween outside sequences; returns how many.
template <class Action>
int forEach(Action action) {
    const std::vector<std::shared_ptr<Tween>> tweens = running().items;  // actions may run callbacks
    int reached = 0;
    for (const auto& tween : tweens) {
        // Checked at each tween's turn, not when the list was copied, so a tween killed or put in
        // a sequence by an earlier callback is passed over.
        if (!tween->isActive() || tween->inSequence()) continue;
        bool counted = false;
        // A tween counts only when the action neither failed nor declined it by returning false.
        if (guarded(*tween, [&] { counted = action(*tween); }) && counted) ++reached;
    }
    return reached;
}

}  // namespace

void TweenManager::add(std::shared_ptr<Tween> tween) {
    if (!tween) throw std::invalid_argument("no tween to add");
    makeDriver();
    running().items.push_back(std::move(tween));
}

std::shared_ptr<Tweener> TweenManager::to(std::function<float()> getter, std::function<void(float)> setter,
                                          float end, double duration) {
    if (!getter || !setter) throw std::invalid_argument("a tween of a value needs a getter and a setter");
    auto tweener = std::make_shared<Tweener>(
        std::make_unique<ValueTrack<float>>(std::move(getter), std::move(setter), end), duration);
    // Reached only when the Tweener was built, so a bad duration throws before anything is listed.
    add(tweener);
    return tweener;
}

std::shared_ptr<Sequence> TweenManager::sequence() {
    auto sequence = std::make_shared<Sequence>();
    add(sequence);
    return sequence;
}

void TweenManager::update(double deltaSeconds) {
    // This scale multiplies with the tween's own in advance: a frame of 0.1 seconds at 0.5 here
    // and 2 on the tween moves it by 0.1.
    const double delta = deltaSeconds * TweenSettings::state().timeScale;
    stepRunning(&running, [delta](Tween& tween) {
        // A tween in a sequence is moved by that sequence. Leaving the list here keeps it from
        // being stepped twice.
        if (tween.inSequence()) return false;
        bool alive = false;
        // False, which drops the tween from the list, comes from a failed callback as well as from
        // a tween that was killed.
        return guarded(tween, [&] { alive = tween.advance(delta); }) && alive;
    });
}

int TweenManager::killAll(bool complete) {
    return forEach([complete](Tween& tween) {
        tween.kill(complete);
        return true;
    });
}

int TweenManager::kill(std::string_view id, bool complete) {
    return forEach([id, complete](Tween& tween) {
        if (tween.id() != id) return false;
        tween.kill(complete);
        return true;
    });
}

int TweenManager::killTarget(const engine::Object* target, bool complete) {
    // Tweens without a target also return null from target(), so a null here would match and kill
    // all of those.
    if (!target) return 0;
    return forEach([target, complete](Tween& tween) {
        if (tween.target() != target) return false;
        tween.kill(complete);
        return true;
    });
}

int TweenManager::pauseAll() {
    return forEach([](Tween& tween) {
        tween.pause();
        return true;
    });
}

int TweenManager::playAll() {
    return forEach([](Tween& tween) {
        tween.play();
        return true;
    });
}

int TweenManager::completeAll() {
    return forEach([](Tween& tween) {
        // An endless tween has no end to go to, so it is left running and not counted.
        if (tween.loops() < 0) return false;
        tween.complete();
        return true;
    });
}

std::size_t TweenManager::count() {
    return static_cast<std::size_t>(forEach([](Tween&) { return true; }));
}

std::size_t TweenManager::playing() {
    // Leaves out paused tweens and completed ones kept without auto-kill, both of which count()
    // includes.
    return static_cast<std::size_t>(forEach([](Tween& tween) { return tween.isPlaying(); }));
}

void TweenManager::clear() {
    Running& state = running();
    state.items.clear();
    // An emptied list alone could look like an ordinary one to a step in progress if the callback
    // added new tweens after clearing. The changed count still shows it.
    ++state.clearings;
}

}  // namespace tween
