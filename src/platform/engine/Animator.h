// Animator — plays the clip of a named state on its scene object at a speed,
// and holds the parameters (floats, integers, booleans, triggers) that
// scripts set for it.  Each frame the state's time runs with the frame's
// game time times the speed, and its clip is sampled onto the object.
// Parameters are made by setting them; reading one never set gives 0 or
// false.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Behaviour.h"

namespace engine {

class Animator : public Behaviour {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<Animator>(*this); }

    float speed = 1.0f;

    // Adds (or replaces) the state `name` playing `clip`; the first state
    // added is the one the animator starts in.
    void addState(const std::string& name, std::shared_ptr<AnimationClip> clip);
    bool hasState(const std::string& name) const { return states_.contains(name); }
    // Enters the state at `normalizedTime` (0 its start, 1 its end).
    // Throws std::invalid_argument for a state it does not have.
    void play(const std::string& state, float normalizedTime = 0.0f);
    const std::string& currentState() const noexcept { return current_; }
    // Seconds into the current state (before wrapping).
    float stateTime() const noexcept { return time_; }

    void setFloat(const std::string& name, float value) { parameters_[name] = value; }
    void setInteger(const std::string& name, int value) { parameters_[name] = value; }
    void setBool(const std::string& name, bool value) { parameters_[name] = value; }
    float getFloat(const std::string& name) const;
    int getInteger(const std::string& name) const;
    bool getBool(const std::string& name) const;
    // A trigger is a boolean that stays set until reset.
    void setTrigger(const std::string& name) { setBool(name, true); }
    void resetTrigger(const std::string& name) { setBool(name, false); }

protected:
    void update() override;

private:
    using Parameter = std::variant<float, int, bool>;

    template <class T>
    T parameter(const std::string& name) const;

    std::map<std::string, std::shared_ptr<AnimationClip>> states_;
    std::map<std::string, Parameter> parameters_;
    std::string current_;
    float time_ = 0.0f;
};

}  // namespace engine
