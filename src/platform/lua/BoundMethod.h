// BoundMethod — a Lua function bound to the table it is called on, owned by
// one holder that calls it often (an engine step every frame).
//
// Function and Table handles keep their reference in an object of its own
// on the heap; calling through them means fetching those objects from
// wherever the heap put them.  A BoundMethod is move-only: it keeps its own
// registry references to the function and to the table, and the
// environment's liveness token, inside itself, so a call
// reads nothing but the holder, the environment and Lua.  It keeps the
// handles' guarantees: once the environment is disposed it is stale and the
// freed interpreter is never touched, and a Lua error becomes a lua::Error
// with the message and the traceback.
#pragma once

#include <lua.hpp>

#include <memory>

#include "platform/lua/Core.h"
#include "platform/lua/Stack.h"
#include "platform/lua/StackGuard.h"

namespace lua {

class Function;
class Table;

class BoundMethod {
public:
    BoundMethod() = default;
    // Binds `function` to `self`; an empty function gives an empty method,
    // an empty table binds nil.  Throws StaleHandle for a disposed or stale
    // handle and lua::Error for handles of two environments.
    BoundMethod(const Function& function, const Table& self);
    ~BoundMethod() { reset(); }
    BoundMethod(BoundMethod&& other) noexcept;
    BoundMethod& operator=(BoundMethod&& other) noexcept;
    BoundMethod(const BoundMethod&) = delete;
    BoundMethod& operator=(const BoundMethod&) = delete;

    // Never bound (or reset); says nothing about the environment.
    bool empty() const noexcept { return !core_; }
    // Bound, and its environment is alive.
    explicit operator bool() const noexcept { return core_ && core_->state; }
    // Releases both references; a no-op when empty or stale.
    void reset() noexcept;

    // Calls function(self, arguments...) in a protected call and drops its
    // results; the arguments are pushed as Stack pushes them.  Throws
    // StaleHandle when empty or stale, lua::Error when Lua fails.
    template <class... A>
    void call(const A&... arguments) const {
        lua_State* L = prepare(static_cast<int>(sizeof...(A)));
        StackGuard guard(L);
        pushCall(L);
        (Stack<A>::push(L, arguments), ...);
        run(L, guard.top(), static_cast<int>(sizeof...(A)));
    }

private:
    friend class MethodPass;

    // The live interpreter with room for `arguments` more values.
    lua_State* prepare(int arguments) const;
    // Pushes the message handler, the function and self.
    void pushCall(lua_State* L) const;
    // The protected call of what stands above `base`.
    static void run(lua_State* L, int base, int arguments);

    std::shared_ptr<detail::Core> core_;
    int function_ = LUA_NOREF;
    int self_ = LUA_NOREF;
};

}  // namespace lua
