// DelayedCalls — scheduling and the due-call processing.
#include "platform/engine/DelayedCalls.h"

#include "base/Console.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"

#include <algorithm>
#include <exception>
#include <tuple>

namespace engine {

// Keeps waiting calls in one unsorted vector, each stamped with a rising sequence number. runDue
// repeatedly picks the earliest due call, removes it and runs it. Owners are raw pointers, so
// cancelAll must run before a component is freed; Engine::destroyComponentNow does that.
void DelayedCalls::schedule(Component& owner, std::string name, Operation operation, std::int64_t dueTick) {
    calls_.push_back({nextSequence_++, dueTick, &owner, std::move(name), std::move(operation)});
}

void DelayedCalls::cancel(const Component& owner, std::string_view name) {
    std::erase_if(calls_, [&](const Call& call) { return call.owner == &owner && call.name == name; });
}

void DelayedCalls::cancelAll(const Component& owner) {
    std::erase_if(calls_, [&](const Call& call) { return call.owner == &owner; });
}

bool DelayedCalls::pending(const Component& owner, std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& call) { return call.owner == &owner && call.name == name; });
}

void DelayedCalls::runDue(std::int64_t nowTick) {
    // Calls made by the operations below get this number or a higher one, so the pass ignores them
    // and ends even if an operation reschedules itself with no delay.
    const std::uint64_t madeBefore = nextSequence_;
    // One call at a time: an operation may cancel or add others.
    for (;;) {
        auto next = calls_.end();
        for (auto call = calls_.begin(); call != calls_.end(); ++call) {
            if (call->sequence >= madeBefore || !Clock::reaches(nowTick, call->dueTick)) continue;
            // Due tick decides first, then sequence: (5, 9) runs before (6, 2), and (5, 3) before
            // (5, 9).
            if (next == calls_.end() ||
                std::tie(call->dueTick, call->sequence) < std::tie(next->dueTick, next->sequence))
                next = call;
        }
        if (next == calls_.end()) return;
        // Moved out and erased before it runs, since the operation may change calls_ and
        // invalidate the iterator.
        Call call = std::move(*next);
        calls_.erase(next);
        try {
            call.operation(*call.owner);
        } catch (const std::exception& error) {
            base::Console::error(call.owner->typeName() + "." + call.name + " failed: " + error.what());
        } catch (...) {
            base::Console::error(call.owner->typeName() + "." + call.name + " failed: unknown exception");
        }
    }
}

}  // namespace engine
