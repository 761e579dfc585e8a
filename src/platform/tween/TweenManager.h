// TweenManager — the running tweens of the client's script generation,
// stepped once per frame by the engine's frame clock (TweenDriver, on the
// scene object DriverObjectName, made with the first tween while an engine
// runs), in the order they were made.  A tween made during a step waits for
// the next one.  A callback that fails is reported with its traceback
// (lua::callGuarded) and its tween is killed; the others go on.  The end of
// the generation drops every tween.  Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/tween/Sequence.h"
#include "platform/tween/Tweener.h"

namespace engine {
class Object;
}

namespace tween {

class TweenManager {
public:
    TweenManager() = delete;

    static constexpr std::string_view DriverObjectName = "Engine.Tweens";

    // Makes the tween running: it is stepped from the next frame on.
    static void add(std::shared_ptr<Tween> tween);
    // A number read with `getter` and written with `setter`, tweened to
    // `end` over `duration` seconds.  Throws std::invalid_argument for an
    // empty getter or setter, or a bad duration.
    static std::shared_ptr<Tweener> to(std::function<float()> getter, std::function<void(float)> setter, float end,
                                       double duration);
    static std::shared_ptr<Sequence> sequence();

    // One frame: every running tween moves by `deltaSeconds` times the time
    // scale; killed ones and those now in a sequence leave the list.
    static void update(double deltaSeconds);

    // Each returns how many tweens it reached.
    static int killAll(bool complete = false);
    static int kill(std::string_view id, bool complete = false);
    static int killTarget(const engine::Object* target, bool complete = false);
    static int pauseAll();
    static int playAll();
    static int completeAll();

    // Tweens that are alive (not killed), and those of them playing.
    static std::size_t count();
    static std::size_t playing();
    // Drops every tween without a callback (a restart).
    static void clear();
};

}  // namespace tween
