// TweenManager — the list of running tweens and its driver object.
#include "platform/tween/TweenManager.h"

#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FailureText.h"
#include "platform/tween/TweenDriver.h"
#include "platform/tween/TweenSettings.h"

namespace tween {
namespace {

// Keeps the running tweens in one list shared by the whole program and steps them. Public calls
// add to that list or walk a copy of it, while update moves it into a local vector, steps each
// tween there and merges the survivors with those added meanwhile. A counter raised by clear lets
// a step in progress see that its own vector must be dropped too. The scene object that drives the
// steps is made on demand by add.
std::vector<std::shared_ptr<Tween>>& active() {
    static std::vector<std::shared_ptr<Tween>> tweens;
    return tweens;
}
// Counts clear() calls, so that a step notices one made by a callback.
std::uint64_t clearings = 0;

// Without a current engine nothing is made, and the next add tries again. An object already
// bearing the name is taken as it is; only a new one gets the component and the mark that keeps it
// across scene loads.
void makeDriver() {
    if (!engine::Engine::hasCurrent()) return;
    static engine::Ref<engine::SceneObject> driver;
    if (driver) return;
    engine::Engine& engine = engine::Engine::current();
    engine::SceneObject* object = engine.find(TweenManager::DriverObjectName);
    if (!object) {
        object = engine.createObject(std::string(TweenManager::DriverObjectName));
        object->markSurvivesSceneLoad();
        object->addComponent<TweenDriver>();
    }
    driver = object;
}

// A step of one tween; a failure is reported and ends the tween.
bool stepped(Tween& tween, double delta) {
    try {
        return tween.advance(delta);
    } catch (...) {
        base::Console::error(std::string("A ") + tween.kind() + " failed and was killed: " +
                             engine::failureText(std::current_exception()));
    }
    // The kill has a try block of its own because it can run a kill callback, which may throw as
    // well. The result is false either way, so the tween leaves the list.
    try {
        tween.kill();
    } catch (...) {
        base::Console::error(std::string("The kill callback of a ") + tween.kind() +
                             " failed: " + engine::failureText(std::current_exception()));
    }
    return false;
}

// Calls `action` on every live tween outside sequences; returns how many.
template <class Action>
int forEach(Action action) {
    // The copy shares ownership, so each tween outlives its visit even if a callback clears the
    // list, and tweens added by a callback are not visited.
    const std::vector<std::shared_ptr<Tween>> tweens = active();  // actions may run callbacks
    int reached = 0;
    for (const auto& tween : tweens)
        if (tween->isActive() && !tween->inSequence() && action(*tween)) ++reached;
    return reached;
}

}  // namespace

void TweenManager::add(std::shared_ptr<Tween> tween) {
    if (!tween) throw std::invalid_argument("no tween to add");
    // With no engine running the tween is still listed, and a direct call of update steps it.
    makeDriver();
    active().push_back(std::move(tween));
}

std::shared_ptr<Tweener> TweenManager::to(std::function<float()> getter, std::function<void(float)> setter,
                                          float end, double duration) {
    if (!getter || !setter) throw std::invalid_argument("a tween of a value needs a getter and a setter");
    // A duration the constructor refuses throws here, before add, so no half-made tween is listed.
    auto tweener = std::make_shared<Tweener>(
        std::make_unique<ValueTrack<float>>(std::move(getter), std::move(setter), end), duration);
    add(tweener);
    return tweener;
}

std::shared_ptr<Sequence> TweenManager::sequence() {
    auto sequence = std::make_shared<Sequence>();
    add(sequence);
    return sequence;
}

void TweenManager::update(double deltaSeconds) {
    // Step from a list of our own: callbacks may add tweens (they wait for
    // the next frame) or clear the manager.
    std::vector<std::shared_ptr<Tween>> running = std::move(active());
    // From here on the shared list collects only what callbacks add during the step.
    active().clear();
    const std::uint64_t clearingsBefore = clearings;
    // The scale is read once, so a callback that changes it affects the next frame: 0.02 seconds
    // at scale 0.5 step every tween by 0.01.
    const double delta = deltaSeconds * TweenSettings::timeScale;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < running.size(); ++i) {
        if (clearings != clearingsBefore) return;
        Tween& tween = *running[i];
        if (tween.inSequence() || !stepped(tween, delta)) continue;
        // Survivors close up in order: of A, B, C with B killed, C moves to slot 1 and kept ends
        // at 2.
        if (kept != i) running[kept] = std::move(running[i]);
        ++kept;
    }
    // Checked again after the loop, since the last tween's callback may have cleared the manager.
    if (clearings != clearingsBefore) return;
    running.resize(kept);
    std::vector<std::shared_ptr<Tween>>& added = active();
    // Added tweens go behind the survivors, which keeps the order of making.
    running.insert(running.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    added = std::move(running);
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
    // Without this return, null would match every tween whose target() is null.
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
        // A tween that loops for ever has no end to go to, so it is left running and not counted.
        if (tween.loops() < 0) return false;
        tween.complete();
        return true;
    });
}

std::size_t TweenManager::count() {
    return static_cast<std::size_t>(forEach([](Tween&) { return true; }));
}

std::size_t TweenManager::playing() {
    return static_cast<std::size_t>(forEach([](Tween& tween) { return tween.isPlaying(); }));
}

// During a step the shared list holds only additions; raising the counter makes update let go of
// the tweens in its local vector as well.
void TweenManager::clear() {
    active().clear();
    ++clearings;
}

}  // namespace tween
