// BehaviourFrame — the per-frame calls of every LuaBehaviour ("Update",
// "LateUpdate", "FixedUpdate"), kept as one list per step of (function,
// instance table) pairs in call order, which the engine runs in between its
// own components (engine::StepBatch).
//
// A pass over a list checks the Lua stack and pushes the error handler once,
// then makes per entry two registry reads and a protected call.  It reads
// nothing of a behaviour it does not call into: each entry carries a copy
// of what the pass asks of it (whether frame steps reach it, isFocused),
// which the behaviour refreshes whenever either changes.  A failure is
// logged by the engine as that behaviour's failed step, with the script's
// stack traceback, and the pass goes on
// with the next entry.  The focus and the escape key are read once per
// frame, at the start of the update pass: nothing that runs in that pass
// can change either (the focus changes only from the platform side between
// frames, keys go down at the start of a frame).
//
// Behaviours changed while a pass runs keep the engine's rules:
//   - a behaviour destroyed (or being destroyed) is skipped from that moment,
//     in this pass and the later ones; its slot is emptied when it goes and
//     dropped at the end of the frame;
//   - one whose object is deactivated is skipped from that moment until it
//     is active again, and then called again from the next entry the pass
//     reaches (its own, if the pass has yet to reach it);
//   - a behaviour added during a pass is listed at once, after every entry
//     the pass has yet to reach (enrollment order), and is called only once
//     the engine has started it: from the next frame when added during the
//     update or late pass, in the same frame's update pass when added
//     during a fixed step;
//   - entries are called in the order their behaviours were added, among
//     themselves and with the engine's other components.
// One per client world, serving the world's engine.  Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/World.h"
#include "platform/engine/StepBatch.h"
#include "platform/lua/BoundMethod.h"

namespace KSFramework {

class LuaBehaviour;

class BehaviourFrame final : public engine::StepBatch {
public:
    static BehaviourFrame& instance() { return base::World::current().get<BehaviourFrame>(); }
    // Leaves the engine it serves, if that still runs.
    ~BehaviourFrame() override;
    BehaviourFrame(const BehaviourFrame&) = delete;
    BehaviourFrame& operator=(const BehaviourFrame&) = delete;

    // Lists `method` as the behaviour's call of `step` in the engine its
    // scene object belongs to (an update entry with an empty method still
    // polls the focus and the escape key).  Nothing for an object without
    // an engine, which runs no frames.
    void enter(LuaBehaviour& behaviour, engine::Component::FrameSteps step, lua::BoundMethod method);
    // Empties the behaviour's slots, for the end of the frame to drop.
    void leave(LuaBehaviour& behaviour) noexcept;
    // Copies into the behaviour's entries what the passes read of it:
    // runsFrameSteps() and isFocused.
    void refresh(const LuaBehaviour& behaviour) noexcept;

    void run(engine::Component::FrameSteps step, std::size_t& next, std::uint64_t before) override;
    const engine::Component& lastCalled() const override;
    void finishFrame() override;

private:
    struct Entry {
        LuaBehaviour* owner;  // null: an empty slot
        std::uint64_t enrollment;
        lua::BoundMethod method;
        // The owner's runsFrameSteps() (false in an empty slot) and isFocused
        // (read by the update pass only).
        bool runs;
        bool focused;
    };

    static constexpr std::size_t kSteps = 3;
    static std::size_t indexOf(engine::Component::FrameSteps step) noexcept;

    friend class base::World;
    BehaviourFrame() = default;
    void renumber(std::size_t list, std::size_t from) noexcept;
    // Empties every list; the behaviours listed become unlisted.
    void unlistAll() noexcept;

    std::vector<Entry> lists_[kSteps];
    bool emptied_ = false;
    const LuaBehaviour* lastCalled_ = nullptr;
    // Read at the start of each frame's update pass.
    bool focus_ = true;
    bool escapeDown_ = false;
};

}  // namespace KSFramework
