// AnimationCurve — key order and Hermite evaluation.
#include "platform/engine/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Keeps the keys in strictly rising time, which evaluate() needs to find the two neighbours and to
// divide by the gap between them. Every insertion searches with earlier(); at an equal time
// setKeys() and moveKey() overwrite the key, while addKey() refuses.
bool earlier(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

void checkIndex(std::size_t index, std::size_t size) {
    if (index >= size)
        throw std::out_of_range("key index " + std::to_string(index) + " is past the curve's " +
                                std::to_string(size) + " keys");
}

// Between keys a and b, at `t` in 0..1 of the way.
float hermite(const Keyframe& a, const Keyframe& b, float t) {
    const float span = b.time - a.time;
    // An infinite slope makes a step: a's value holds until b is reached. It also keeps infinity
    // times zero, a NaN, out of the sum.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    const float t2 = t * t, t3 = t2 * t;
    // At t = 0 only h00 is 1 and at t = 1 only h01, so the curve meets both keys. At t = 0.5 the
    // weights are 0.5, 0.125, 0.5 and -0.125. Tangents are per unit of time, hence the factor
    // span.
    const float h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace

AnimationCurve::AnimationCurve(const std::vector<Keyframe>& keys) { setKeys(keys); }

AnimationCurve AnimationCurve::linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // From (0, 1) to (2, 5) the slope is 2. Equal times would divide by zero; setKeys() then keeps
    // just the end key.
    const float slope = timeEnd == timeStart ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve({{timeStart, valueStart, 0.0f, slope}, {timeEnd, valueEnd, slope, 0.0f}});
}

AnimationCurve AnimationCurve::easeInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

AnimationCurve AnimationCurve::constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value}, {timeEnd, value}});
}

void AnimationCurve::setKeys(const std::vector<Keyframe>& keys) {
    keys_.clear();
    for (const Keyframe& key : keys) {
        const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
        if (at != keys_.end() && at->time == key.time)
            *at = key;
        else
            keys_.insert(at, key);
    }
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN fails both comparisons below, and the search would then return the end, which must not
    // be read.
    if (std::isnan(time)) return keys_.front().value;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The range checks leave a key on either side. With keys at 0, 1 and 3, time 1 picks the pair
    // 1 and 3 with t = 0.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), earlier);
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    return hermite(a, b, (time - a.time) / (b.time - a.time));
}

int AnimationCurve::addKey(const Keyframe& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
    if (at != keys_.end() && at->time == key.time) return -1;
    return static_cast<int>(keys_.insert(at, key) - keys_.begin());
}

void AnimationCurve::removeKey(std::size_t index) {
    checkIndex(index, keys_.size());
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
}

int AnimationCurve::moveKey(std::size_t index, const Keyframe& key) {
    checkIndex(index, keys_.size());
    // Taken out first, so the key cannot collide with its own old time. Moving index 0 of times 0,
    // 1, 2 to 1.5 returns 1; moving it to 2 overwrites that key and leaves the curve one key
    // shorter.
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(index));
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
        return static_cast<int>(at - keys_.begin());
    }
    return static_cast<int>(keys_.insert(at, key) - keys_.begin());
}

}  // namespace engine
