// Behaviour — a component that can be switched off: while disabled it gets
// no frame steps (update, lateUpdate, fixedUpdate), which it gets back when
// enabled again.  Routines and delayed calls it started go on either way.
// Enabling switches all its frame steps back on, so a class that switches
// its own steps (enableFrameSteps) derives from Component instead.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace engine {

class Behaviour : public Component {
public:
    bool enabled() const noexcept { return enabled_; }
    void setEnabled(bool enabled) {
        if (enabled == enabled_) return;
        enabled_ = enabled;
        enableFrameSteps(AllFrameSteps, enabled);
    }
    // Enabled, on an object active in the hierarchy.
    bool isActiveAndEnabled() const noexcept {
        return enabled_ && sceneObject() && sceneObject()->activeInHierarchy();
    }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour&) = default;

private:
    bool enabled_ = true;
};

}  // namespace engine
