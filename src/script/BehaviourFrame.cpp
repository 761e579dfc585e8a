// BehaviourFrame — the lists, their upkeep and the passes.
#include "script/BehaviourFrame.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/lua/Error.h"
#include "platform/lua/MethodPass.h"
#include "script/LuaBehaviour.h"

namespace KSFramework {

using Steps = engine::Component::FrameSteps;

BehaviourFrame::~BehaviourFrame() {
    engine::Engine* engine = engine::Engine::currentOrNull();
    // The engine is let go of only if this batch is still the one it uses; another may have taken
    // its place.
    if (engine && engine->stepBatch() == this) engine->setStepBatch(nullptr);
    // Behaviours that outlive the lists must not keep slot numbers into them.
    unlistAll();
}

std::size_t BehaviourFrame::indexOf(Steps step) noexcept {
    // The same index picks the list here and the slot in a behaviour's frameSlots_.
    return step == Steps::Updates ? 0 : step == Steps::LateUpdates ? 1 : 2;
}

void BehaviourFrame::enter(LuaBehaviour& behaviour, Steps step, lua::BoundMethod method) {
    engine::SceneObject* object = behaviour.sceneObject();
    engine::Engine* engine = object ? object->engine() : nullptr;
    if (!engine) return;
    if (engine->stepBatch() != this) {
        // A new engine: whatever is listed belonged to the last one.
        unlistAll();
        engine->setStepBatch(this);
    }
    const std::size_t index = indexOf(step);
    std::vector<Entry>& list = lists_[index];
    std::size_t& slot = behaviour.frameSlots_[index];
    if (slot != LuaBehaviour::kUnlisted) {
        // For a behaviour already listed, the method changes in place, so its slot and the call
        // order stay.
        list[slot].method = std::move(method);
        return;
    }
    // Nearly always the newest component, so nearly always at the end.
    const std::uint64_t enrollment = behaviour.enrollment();
    // The list stays sorted by enrollment. With 3, 7 and 9 listed, 8 goes to slot 2 and 9 moves to
    // slot 3; renumber then writes both slots back to their owners.
    const auto at = std::ranges::upper_bound(list, enrollment, {}, &Entry::enrollment);
    const auto position = static_cast<std::size_t>(at - list.begin());
    list.insert(at, Entry{&behaviour, enrollment, std::move(method), behaviour.runsFrameSteps(), behaviour.isFocused});
    renumber(index, position);
}

void BehaviourFrame::unlistAll() noexcept {
    // A listed owner is a live behaviour: a destroyed one has left.
    for (std::vector<Entry>& list : lists_) {
        for (const Entry& entry : list)
            if (entry.owner) std::ranges::fill(entry.owner->frameSlots_, LuaBehaviour::kUnlisted);
        list.clear();
    }
}

void BehaviourFrame::leave(LuaBehaviour& behaviour) noexcept {
    for (std::size_t index = 0; index < kSteps; ++index) {
        std::size_t& slot = behaviour.frameSlots_[index];
        if (slot == LuaBehaviour::kUnlisted) continue;
        Entry& entry = lists_[index][slot];
        // The slot is emptied, not erased, because a pass may be indexing the list. The enrollment
        // stays, which keeps the list sorted for the search in enter.
        entry.owner = nullptr;
        entry.method.reset();
        entry.runs = false;
        slot = LuaBehaviour::kUnlisted;
        emptied_ = true;
    }
}

void BehaviourFrame::refresh(const LuaBehaviour& behaviour) noexcept {
    for (std::size_t index = 0; index < kSteps; ++index) {
        const std::size_t slot = behaviour.frameSlots_[index];
        if (slot == LuaBehaviour::kUnlisted) continue;
        Entry& entry = lists_[index][slot];
        entry.runs = behaviour.runsFrameSteps();
        entry.focused = behaviour.isFocused;
    }
}

void BehaviourFrame::renumber(std::size_t index, std::size_t from) noexcept {
    std::vector<Entry>& list = lists_[index];
    for (std::size_t slot = from; slot < list.size(); ++slot)
        if (LuaBehaviour* owner = list[slot].owner) owner->frameSlots_[index] = slot;
}

void BehaviourFrame::finishFrame() {
    if (!emptied_) return;
    for (std::size_t index = 0; index < kSteps; ++index) {
        std::vector<Entry>& list = lists_[index];
        const auto firstEmpty = std::ranges::find(list, nullptr, &Entry::owner);
        // For a list of A, an empty slot, B and C this is 1: A keeps slot 0, and B and C are
        // renumbered to 1 and 2. Without an empty slot it is the list's size, and renumber does
        // nothing.
        const auto from = static_cast<std::size_t>(firstEmpty - list.begin());
        std::erase_if(list, [](const Entry& entry) { return !entry.owner; });
        renumber(index, from);
    }
    emptied_ = false;
}

// Valid only after run has called an entry; until then the pointer is null.
const engine::Component& BehaviourFrame::lastCalled() const { return *lastCalled_; }

void BehaviourFrame::run(Steps step, std::size_t& next, std::uint64_t before) {
    std::vector<Entry>& list = lists_[indexOf(step)];
    const bool updates = step == Steps::Updates;
    // A pass can take several calls of run, between the engine's own components; next is 0 at its
    // start.
    if (updates && next == 0) {
        const engine::Engine& running = engine::Engine::current();
        focus_ = running.hasFocus();
        escapeDown_ = running.keyDown(engine::EscapeKey);
    }
    lua::MethodPass pass;
    // A call may add behaviours, which may move the list: it is indexed
    // afresh after every call.  Those are listed after the entries the pass
    // has yet to reach, so the one just called stays at next - 1.
    while (next < list.size()) {
        const Entry& entry = list[next];
        // With enrollments 2, 5 and 9 and before at 6, the first two are handled and next stays at
        // 2, where a later call resumes.
        if (entry.enrollment >= before) return;
        // Advanced before the call, so an error leaves next past the failing entry and the pass
        // can go on from there.
        ++next;
        if (!entry.runs) continue;
        LuaBehaviour* owner = entry.owner;
        lastCalled_ = owner;
        try {
            pass.call(entry.method);
            if (updates && (list[next - 1].focused != focus_ || escapeDown_))
                owner->pollFocusAndEscape(focus_, escapeDown_);
        } catch (const lua::Error& error) {
            LuaBehaviour::rethrowWithTraceback(error);
        }
    }
}

}  // namespace KSFramework
