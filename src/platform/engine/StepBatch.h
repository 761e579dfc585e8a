// StepBatch — a runner that makes the frame-step calls of many components
// from lists of its own, the data of each call side by side in memory,
// instead of the engine visiting each component where the heap put it.
//
// The engine runs the batch's entries in between its own components, by
// enrollment, so the calls still come in the order the components were
// added, whoever makes them.  An entry whose component does not run frame
// steps now (Component::runsFrameSteps) is the batch's to skip, as the
// engine skips its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/engine/Component.h"

namespace engine {

class StepBatch {
public:
    virtual ~StepBatch() = default;

    // Makes the calls of `step` for the entries from `next` on whose
    // components were enrolled before `before`, moving `next` past each
    // entry before its call.  An exception leaves `next` just past the
    // entry that threw; the engine logs it and calls again to go on.
    virtual void run(Component::FrameSteps step, std::size_t& next, std::uint64_t before) = 0;
    // The component of the last call run made, for the failure log.
    virtual const Component& lastCalled() const = 0;
    // The end of a frame, when no pass runs: the time to drop the entries
    // of components that have gone.
    virtual void finishFrame() = 0;

protected:
    StepBatch() = default;
    StepBatch(const StepBatch&) = delete;
    StepBatch& operator=(const StepBatch&) = delete;
};

}  // namespace engine
