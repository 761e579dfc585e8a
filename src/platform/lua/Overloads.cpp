// Overloads — defining functions and choosing among the thunks of a name.
#include "platform/lua/Overloads.h"

#include <cstring>
#include <stdexcept>

#include "base/Text.h"
#include "platform/lua/Box.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/Error.h"
#include "platform/lua/Guard.h"

namespace lua::detail {
namespace {

// Registers thunks as Lua closures and picks among them at call time. A name's first thunk becomes
// upvalue 1 of a closure over the entry function; a second one replaces that closure with dispatch
// over an array of both, and later ones are appended to the array. On a call, dispatch scores the
// array's thunks against the arguments and invokes the best, or raises an error listing the
// candidates.
const Thunk* thunkAt(lua_State* L, int index) {
    const auto* thunk = static_cast<const Thunk*>(lua_touserdata(L, index));
    // lua_touserdata also accepts light userdata, so the type is checked before the magic is read.
    return thunk && lua_type(L, index) == LUA_TUSERDATA && thunk->magic == Thunk::kMagic ? thunk : nullptr;
}

std::string shortName(const char* qualified) {
    const char* dot = std::strrchr(qualified, '.');
    return dot ? dot + 1 : qualified;
}

// Reads upvalue 1 of the running closure, so it works only while dispatch is the active function.
// Argument types are listed from firstArgument on, which leaves out any stack slots before the
// declared parameters.
std::string noOverloadMessage(lua_State* L, const Thunk& any) {
    const int candidates = static_cast<int>(lua_rawlen(L, lua_upvalueindex(1)));
    std::string message = "no overload of '";
    message += any.name;
    message += "' takes (";
    for (int index = any.firstArgument; index <= lua_gettop(L); ++index) {
        if (index > any.firstArgument) message += ", ";
        message += typeNameAt(L, index);
    }
    message += "); candidates:";
    for (int i = 1; i <= candidates; ++i) {
        lua_rawgeti(L, lua_upvalueindex(1), i);
        const Thunk* thunk = thunkAt(L, -1);
        lua_pop(L, 1);
        message += i == 1 ? " " : ", ";
        message += shortName(thunk->name);
        message += '(';
        message += base::joined(thunk->parameters(L), ", ");
        message += ')';
    }
    return message;
}

// Upvalue 1: the array of candidate thunks.
int dispatch(lua_State* L) {
    const int candidates = static_cast<int>(lua_rawlen(L, lua_upvalueindex(1)));
    const Thunk* best = nullptr;
    int bestScore = -1;
    for (int i = 1; i <= candidates; ++i) {
        lua_rawgeti(L, lua_upvalueindex(1), i);
        const Thunk* thunk = thunkAt(L, -1);
        lua_pop(L, 1);
        const int score = thunk->score(L, *thunk);
        // Starting from -1 rejects thunks that do not fit, and the strict comparison keeps the
        // earliest registered on a tie: scores 2, 5, 5 choose the second.
        if (score > bestScore) {
            best = thunk;
            bestScore = score;
        }
    }
    // The thunk was popped, but the array in the upvalue still references it, so the pointer stays
    // valid.
    if (bestScore >= 0) return best->invoke(L, *best);
    lua_rawgeti(L, lua_upvalueindex(1), 1);
    const Thunk* any = thunkAt(L, -1);
    lua_pop(L, 1);
    return guarded(L, [&]() -> int { throw Error(noOverloadMessage(L, *any)); });
}

}  // namespace

void addFunction(lua_State* L, ClassInfo& cls, FunctionKind kind, std::string_view name, lua_CFunction entryFunction) {
    // Every exit cuts the stack back to just below this index, which drops the thunk and all
    // scratch values.
    const int thunk = lua_gettop(L);
    std::string_view key = name;
    if (kind == FunctionKind::Method) {
        pushRef(L, cls.members);
    } else if (kind == FunctionKind::Operator) {
        pushRef(L, cls.metatable);
    } else {
        if (cls.classTable == LUA_NOREF) {
            lua_settop(L, thunk - 1);
            throw std::logic_error(cls.name + " has no class table for '" + std::string(key) + "'");
        }
        pushRef(L, cls.classTable);
        if (kind == FunctionKind::Constructor) {
            // Calling the class table looks up __call in its metatable, so the constructor goes
            // there and not into the class table itself.
            lua_getmetatable(L, -1);
            lua_remove(L, -2);
            key = "__call";
        }
    }
    const int table = lua_gettop(L);

    // The key stays below the lookup's result for the store that follows.
    lua_pushlstring(L, key.data(), key.size());
    lua_pushvalue(L, -1);
    int existing = lua_rawget(L, table);
    if (kind == FunctionKind::Operator && existing == LUA_TFUNCTION) {
        // The metamethods every box shares (__eq, __tostring) have no
        // upvalue; they give way to the class's own.
        if (lua_getupvalue(L, -1, 1))
            lua_pop(L, 1);
        else
            existing = LUA_TNIL;
    }
    if (existing == LUA_TNIL) {
        lua_pop(L, 1);  // the nil, or the shared metamethod it replaces
        lua_pushvalue(L, thunk);
        lua_pushcclosure(L, entryFunction, 1);
    } else if (existing == LUA_TFUNCTION && lua_tocfunction(L, -1) == dispatch) {
        // The closure already stored under the name shares this array, so appending is enough and
        // nothing has to be stored again.
        lua_getupvalue(L, -1, 1);
        lua_pushvalue(L, thunk);
        lua_rawseti(L, -2, static_cast<lua_Integer>(lua_rawlen(L, -2)) + 1);
        lua_settop(L, thunk - 1);
        return;
    } else if (existing == LUA_TFUNCTION && lua_getupvalue(L, -1, 1) && thunkAt(L, -1)) {
        lua_createtable(L, 2, 0);
        lua_insert(L, -2);
        lua_rawseti(L, -2, 1);
        lua_pushvalue(L, thunk);
        lua_rawseti(L, -2, 2);
        lua_pushcclosure(L, dispatch, 1);
        lua_remove(L, -2);
    } else {
        lua_settop(L, thunk - 1);
        throw std::logic_error("'" + memberName(cls, name) + "' is already registered as something else");
    }
    // Both paths that get here leave the key and the new closure on top, as lua_rawset expects.
    lua_rawset(L, table);
    lua_settop(L, thunk - 1);
}

}  // namespace lua::detail
