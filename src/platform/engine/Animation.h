// Animation — plays named clips on its scene object: each frame while
// playing, the clip's time runs with the frame's game time and the clip is
// sampled onto the object (AnimationClip::sampleAnimation).  A clip whose
// wrap mode is Once stops at its end, showing its last frame.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/Behaviour.h"

namespace engine {

class Animation : public Behaviour {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<Animation>(*this); }

    // The clip play() without a name plays.
    std::shared_ptr<AnimationClip> clip;
    // Whether the default clip starts with the component.
    bool playAutomatically = true;

    // Adds (or replaces) the clip under `name`.
    void addClip(std::shared_ptr<AnimationClip> clip, const std::string& name);
    void removeClip(const std::string& name) { clips_.erase(name); }
    std::shared_ptr<AnimationClip> getClip(const std::string& name) const;
    std::size_t clipCount() const noexcept { return clips_.size(); }

    // From the start; false (and nothing changes) without a default clip.
    bool play();
    // False (and nothing changes) for a name without a clip.
    bool play(const std::string& name);
    void stop() { playing_ = nullptr; }
    bool isPlaying() const noexcept { return playing_ != nullptr; }
    bool isPlaying(const std::string& name) const;
    // Seconds into the playing clip (before wrapping).
    float time() const noexcept { return time_; }

protected:
    void start() override;
    void update() override;

private:
    void begin(std::shared_ptr<AnimationClip> clip, std::string name);

    std::map<std::string, std::shared_ptr<AnimationClip>> clips_;
    std::shared_ptr<AnimationClip> playing_;
    std::string playingName_;
    float time_ = 0.0f;
};

}  // namespace engine
