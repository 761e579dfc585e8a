// Reference — a handle to a Lua value of one environment, kept in that
// environment's registry; the base of lua::Table and lua::Function.
//
// Each handle owns its reference: a copy takes a reference of its own, and
// dispose() releases this handle's only, so no holder can end another's.
// Once the environment is disposed the handle is stale: using it throws
// lua::StaleHandle, disposing it or letting it go does nothing, and the freed
// interpreter is never touched.
#pragma once

#include <lua.hpp>

#include <memory>

namespace lua {

namespace detail {
class Core;
}

class Reference {
public:
    Reference() = default;
    Reference(const Reference& other);
    Reference& operator=(const Reference& other);
    Reference(Reference&&) noexcept = default;
    Reference& operator=(Reference&&) noexcept = default;
    ~Reference() = default;

    // Refers to a value of a live environment (not empty, not disposed, not stale).
    bool valid() const noexcept;
    // Never given a value (default-constructed, or made from nil where a handle was expected).
    bool empty() const noexcept { return !slot_; }
    explicit operator bool() const noexcept { return valid(); }
    // Releases this handle's reference (its copies keep theirs); a no-op when
    // empty, already disposed, or stale.
    void dispose() noexcept;

    // Pushes the value onto L, which must belong to the same environment.
    void push(lua_State* L) const;
    // The interpreter of the handle's environment; throws StaleHandle.
    lua_State* state() const;
    // Same Lua value (raw equality).
    bool sameValue(const Reference& other) const;

    // A handle to the value at `index` (any type).
    static Reference fromStack(lua_State* L, int index);

protected:
    struct Slot {
        std::shared_ptr<detail::Core> core;
        int ref = LUA_NOREF;
        Slot(std::shared_ptr<detail::Core> owner, int registryRef) : core(std::move(owner)), ref(registryRef) {}
        ~Slot();
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
    };

    explicit Reference(std::unique_ptr<Slot> slot) : slot_(std::move(slot)) {}
    static std::unique_ptr<Slot> makeSlot(lua_State* L, int index);
    // The live interpreter, after checking; `what` names the handle in messages.
    lua_State* checkedState(const char* what) const;

private:
    std::unique_ptr<Slot> slot_;
};

}  // namespace lua
