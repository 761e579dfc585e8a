// Animator — states, parameters and sampling on the engine clock.
#include "platform/engine/Animator.h"

#include <stdexcept>

#include "platform/engine/Engine.h"

namespace engine {

// Keeps a clip for each state name and a single clock for the current state, which play() sets and
// update() advances. Both hand the clip an unwrapped time and leave the wrapping to it. Parameters
// are only stored and read back; no state changes because of them.
void Animator::addState(const std::string& name, std::shared_ptr<AnimationClip> clip) {
    if (!clip) throw std::invalid_argument("the animator state '" + name + "' needs a clip");
    states_[name] = std::move(clip);
    // An empty name means no state yet, so the first one added runs without a call to play().
    if (current_.empty()) current_ = name;
}

void Animator::play(const std::string& state, float normalizedTime) {
    const auto found = states_.find(state);
    if (found == states_.end()) throw std::invalid_argument("the animator has no state '" + state + "'");
    current_ = state;
    // With a clip of 2 seconds, 0.5 starts at second 1.
    time_ = normalizedTime * found->second->length();
    if (sceneObject()) found->second->sampleAnimation(*sceneObject(), time_);
}

template <class T>
T Animator::parameter(const std::string& name) const {
    const auto found = parameters_.find(name);
    if (found == parameters_.end()) return T();
    // Converts from whichever type was set last: a float 2.7 reads as integer 2 and as true.
    return std::visit([](auto value) { return static_cast<T>(value); }, found->second);
}

float Animator::getFloat(const std::string& name) const { return parameter<float>(name); }
int Animator::getInteger(const std::string& name) const { return parameter<int>(name); }
bool Animator::getBool(const std::string& name) const { return parameter<bool>(name); }

void Animator::update() {
    const auto found = states_.find(current_);
    if (found == states_.end()) return;
    time_ += static_cast<float>(engine().deltaTime()) * speed;
    found->second->sampleAnimation(*sceneObject(), time_);
}

}  // namespace engine
