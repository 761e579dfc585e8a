// Function — protected calls with host values in and out.
#include "platform/lua/Function.h"

#include <string>

#include "platform/lua/Error.h"
#include "platform/lua/Protected.h"
#include "platform/lua/StackGuard.h"
#include "platform/lua/Value.h"

namespace lua {

// Only a real function passes; a table with a __call metamethod is refused.
Function Function::fromStack(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TFUNCTION)
        throw Error(std::string("function expected, got ") + luaL_typename(L, index));
    return Function(Reference::fromStack(L, index));
}

Results Function::call() const { return call({}); }

Results Function::call(const std::vector<Value>& arguments) const {
    lua_State* L = checkedState("function");
    StackGuard guard(L);
    // The two extra slots are for the message handler and the function, pushed beneath the
    // arguments.
    if (!lua_checkstack(L, static_cast<int>(arguments.size()) + 2))
        throw Error("too many arguments for a Lua call: " + std::to_string(arguments.size()));
    detail::pushMessageHandler(L);
    const int handler = lua_gettop(L);
    push(L);
    for (const Value& argument : arguments) argument.push(L);
    detail::protectedCall(L, static_cast<int>(arguments.size()), LUA_MULTRET, handler);
    Results results;
    // The call has replaced the function and its arguments with the results, which start just
    // above the handler: with the handler at 3 and two results, the top is 5 and the loop reads 4
    // and 5.
    results.reserve(static_cast<std::size_t>(lua_gettop(L) - handler));
    for (int index = handler + 1; index <= lua_gettop(L); ++index) results.push_back(Value::fromStack(L, index));
    lua_settop(L, handler - 1);
    return results;
}

}  // namespace lua
