// DelayedCalls — named operations of components waiting for their time.
// A processing runs the calls that are due, earliest first and in the order
// they were made; calls made during a processing wait for the next one, so a
// delay of 0 never runs inside the code that asked for it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class DelayedCalls {
public:
    using Operation = std::function<void(Component&)>;

    void schedule(Component& owner, std::string name, Operation operation, std::int64_t dueTick);
    void cancel(const Component& owner, std::string_view name);
    void cancelAll(const Component& owner);
    bool pending(const Component& owner, std::string_view name) const;
    // Runs every call due at `nowTick` that was made before this processing
    // began.  A failing operation goes to the console as an error.
    void runDue(std::int64_t nowTick);

private:
    struct Call {
        std::uint64_t sequence;
        std::int64_t dueTick;
        Component* owner;
        std::string name;
        Operation operation;
    };

    std::vector<Call> calls_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace engine
