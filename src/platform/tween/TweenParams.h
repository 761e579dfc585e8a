// TweenParams — a set of settings and callbacks to give many tweens at once
// (Tween::setAs): only what was set in it is applied.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/tween/Tween.h"

namespace tween {

class TweenParams : public std::enable_shared_from_this<TweenParams> {
public:
    // Each returns the parameters, for chaining; the values are checked
    // when applied, as Tween's own setters check them.
    std::shared_ptr<TweenParams> setDelay(double seconds);
    std::shared_ptr<TweenParams> setLoops(int loops, LoopType type);
    std::shared_ptr<TweenParams> setEase(Ease ease);
    std::shared_ptr<TweenParams> setId(std::string id);
    std::shared_ptr<TweenParams> setAutoKill(bool autoKill);
    std::shared_ptr<TweenParams> onStart(Tween::Callback callback);
    std::shared_ptr<TweenParams> onComplete(Tween::Callback callback);
    std::shared_ptr<TweenParams> onStepComplete(Tween::Callback callback);
    // Forgets everything set.
    void clear();

    void applyTo(Tween& tween) const;

private:
    std::optional<double> delay_;
    std::optional<std::pair<int, LoopType>> loops_;
    std::optional<Ease> ease_;
    std::optional<std::string> id_;
    std::optional<bool> autoKill_;
    Tween::Callback onStart_, onComplete_, onStepComplete_;
};

}  // namespace tween
