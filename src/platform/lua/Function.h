// Function — a handle to a Lua function (see Reference for copies and
// staleness).  Calls are protected: a Lua error becomes a lua::Error carrying
// the Lua message and the traceback.  Typed calls (host argument types, one
// converted result) are lua::invoke in Callback.h.
#pragma once

#include <lua.hpp>

#include <utility>
#include <vector>

#include "platform/lua/Reference.h"

namespace lua {

class Value;
using Results = std::vector<Value>;

class Function : public Reference {
public:
    Function() = default;

    // The function at `index`; throws lua::Error for any other kind of value.
    static Function fromStack(lua_State* L, int index);

    // Calls with the arguments and returns every result.
    Results call(const std::vector<Value>& arguments) const;
    Results call() const;

private:
    explicit Function(Reference reference) : Reference(std::move(reference)) {}
};

}  // namespace lua
