// ParticleSystem — the emitter settings of a particle effect that the host
// adjusts (start size, speed and rotation) and whether it is emitting.
// Simulation and drawing are not part of the headless engine.  Its renderer, when it draws,
// is the Renderer component on the same scene object.
#pragma once

#include "platform/engine/Component.h"

#include <memory>

namespace engine {

class ParticleSystem : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<ParticleSystem>(*this); }

    float startSize = 1.0f;
    float startSpeed = 5.0f;
    float startRotation = 0.0f;  // degrees

    // A system plays from the start unless told otherwise.
    bool isPlaying() const noexcept { return playing_; }
    void play() noexcept { playing_ = true; }
    void stop() noexcept { playing_ = false; }

private:
    bool playing_ = true;
};

}  // namespace engine
