// Track — what a tweener changes: a value read through a getter and written
// through a setter, from the value it has when the tweener starts to an end
// value.  Progress 0 is the start, 1 the end; beyond 1 the change goes on
// (incremental loops).
#pragma once

#include <functional>
#include <utility>

#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"

namespace tween {

class Track {
public:
    virtual ~Track() = default;
    // Takes the start value.  `relative`: the end value is an offset from
    // it.  `reversed`: the value jumps to the end and runs to the start.
    virtual void begin(bool relative, bool reversed) = 0;
    virtual void apply(float progress) = 0;
};

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline double lerp(double a, double b, float t) { return a + (b - a) * t; }
inline engine::Vector3 lerp(engine::Vector3 a, engine::Vector3 b, float t) { return a + (b - a) * t; }
inline engine::Color lerp(engine::Color a, engine::Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
inline float offset(float a, float b) { return a + b; }
inline double offset(double a, double b) { return a + b; }
inline engine::Vector3 offset(engine::Vector3 a, engine::Vector3 b) { return a + b; }
inline engine::Color offset(engine::Color a, engine::Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

template <class T>
class ValueTrack : public Track {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTrack(Getter getter, Setter setter, T end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

    void begin(bool relative, bool reversed) override {
        const T now = getter_();
        if (relative) end_ = offset(now, end_);
        start_ = now;
        if (reversed) std::swap(start_, end_);
    }
    void apply(float progress) override { setter_(lerp(start_, end_, progress)); }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
};

}  // namespace tween
