// Tween — something that runs over game time: an optional delay, then one
// or more loops of `duration` seconds, each loop's time run through an ease
// curve.  Tweener (a value from one end to another) and Sequence (tweens
// placed on a timeline) are its kinds.
//
// Its position is absolute: going to a time sets what the tween shows at
// that time, so a tween can be moved forward, back or to its end.  Start
// values are taken the first time the tween passes its delay.  Callbacks:
// onStart (once, at that moment), onUpdate (each time it moves), onStepComplete
// (each loop's end), onComplete (the last loop's end), onKill (when it is
// killed, also after completing with auto-kill on).
//
// Tweens are made running and stepped by TweenManager each frame with the
// engine's frame delta; time is counted in the engine clock's ticks, so a
// tween of N frames' duration ends in its Nth frame.  Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"

namespace tween {

class TweenParams;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    using Callback = std::function<void()>;

    virtual ~Tween() = default;
    virtual const char* kind() const = 0;

    // Set-up; each returns the tween for chaining.  Throws
    // std::invalid_argument for a negative or non-finite delay.
    std::shared_ptr<Tween> setDelay(double seconds);
    // `loops` loops (-1: for ever; 0 counts as 1).
    std::shared_ptr<Tween> setLoops(int loops, LoopType type = LoopType::Restart);
    std::shared_ptr<Tween> setEase(Ease ease);
    // A custom curve (an empty one goes back to the ease set).
    std::shared_ptr<Tween> setEaseFunction(EaseFunction curve);
    std::shared_ptr<Tween> setId(std::string id);
    // With auto-kill (the default), a completed tween is killed; without,
    // it stays at its end and can be restarted or moved.
    std::shared_ptr<Tween> setAutoKill(bool autoKill);
    // Game seconds per second of this tween's own time (1).  Throws
    // std::invalid_argument for a negative or non-finite scale.
    std::shared_ptr<Tween> setTimeScale(double scale);
    // Settings and callbacks of a parameter set, where it has them.
    std::shared_ptr<Tween> setAs(const TweenParams& params);
    // The tween is killed, without touching anything, once `target` is
    // destroyed; killing by target finds it.
    std::shared_ptr<Tween> setTarget(engine::Ref<engine::Object> target);

    std::shared_ptr<Tween> onStart(Callback callback);
    std::shared_ptr<Tween> onUpdate(Callback callback);
    std::shared_ptr<Tween> onStepComplete(Callback callback);
    std::shared_ptr<Tween> onComplete(Callback callback);
    std::shared_ptr<Tween> onKill(Callback callback);

    void play() noexcept { playing_ = true; }
    void pause() noexcept { playing_ = false; }
    // Back to the start (delay included) and playing.
    void restart();
    // To the end of the last loop; nothing for a tween that loops for ever.
    void complete();
    // Stops it for good: with `complete`, it goes to its end first.  Killing
    // twice does nothing.
    void kill(bool complete = false);
    // To `seconds` of its own time (the delay counts), clamped to its length.
    void gotoTime(double seconds, bool andPlay = false);

    const std::string& id() const noexcept { return id_; }
    engine::Object* target() const noexcept { return target_.get(); }
    bool hasTarget() const noexcept { return hasTarget_; }
    bool isActive() const noexcept { return !killed_; }
    bool isPlaying() const noexcept { return playing_ && !killed_ && !complete_; }
    bool isComplete() const noexcept { return complete_; }
    bool inSequence() const noexcept { return inSequence_; }
    int loops() const noexcept { return loops_; }
    LoopType loopType() const noexcept { return loopType_; }
    Ease ease() const noexcept { return ease_; }
    double delay() const noexcept;
    double duration() const noexcept;
    // Delay plus every loop; infinity when it loops for ever.
    double fullDuration() const noexcept;
    double elapsed() const noexcept;
    int completedLoops() const noexcept { return completedLoops_; }

    // One frame of `deltaSeconds` game time (scaled by the time scale);
    // false once the tween is killed.  The manager and sequences call it.
    bool advance(double deltaSeconds);

protected:
    // `duration` seconds a loop; throws std::invalid_argument for a negative
    // or non-finite one.
    explicit Tween(double duration);

    // Shows the tween at `fraction` of the change (the eased time of the
    // loop, already reversed for a yoyo's backward loops) in loop `loop`.
    virtual void apply(double fraction, int loop) = 0;
    // Takes the start values, the first time the delay is passed.
    virtual void begin() {}

    std::int64_t durationTicks() const noexcept { return duration_; }
    std::int64_t fullTicks() const noexcept;
    std::int64_t positionTicks() const noexcept { return position_; }
    void gotoTicks(std::int64_t position);
    // A sequence controls it from now on.
    void adopt() noexcept { inSequence_ = true; }
    void setDuration(std::int64_t ticks) noexcept { duration_ = ticks; }

private:
    friend class Sequence;

    void fire(const Callback& callback);
    void finish();

    std::int64_t delay_ = 0;
    std::int64_t duration_ = 0;
    std::int64_t position_ = 0;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_;
    EaseFunction easeFunction_;
    double timeScale_ = 1;
    std::string id_;
    engine::Ref<engine::Object> target_;
    bool hasTarget_ = false;
    bool autoKill_;
    bool playing_ = true;
    bool started_ = false;
    bool complete_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
    int completedLoops_ = 0;
    Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

}  // namespace tween
