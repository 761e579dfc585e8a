// ModuleNames — package.loaded behind a metatable that folds string keys.
// `require` reads and writes the table through metamethods, and no key with
// an upper-case letter is ever stored, so every spelling reaches the one
// entry.
#include "script/ModuleNames.h"

#include <lua.hpp>

#include <string>
#include <utility>
#include <vector>

#include "base/Text.h"
#include "platform/lua/Env.h"

namespace KSFramework {
namespace {

// Pushes the key at `index`, folded when it is a string.
void pushFoldedKey(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TSTRING) {
        lua_pushvalue(L, index);
        return;
    }
    std::size_t size = 0;
    const char* text = lua_tolstring(L, index, &size);
    const std::string folded = base::lowerCase({text, size});
    lua_pushlstring(L, folded.data(), folded.size());
}

int foldedIndex(lua_State* L) {
    pushFoldedKey(L, 2);
    lua_rawget(L, 1);
    return 1;
}

int foldedNewIndex(lua_State* L) {
    pushFoldedKey(L, 2);
    lua_pushvalue(L, 3);
    lua_rawset(L, 1);
    return 0;
}

}  // namespace

void FoldModuleNameCase(lua::Env& env) {
    lua_State* L = env.state();
    lua_getfield(L, LUA_REGISTRYINDEX, LUA_LOADED_TABLE);
    const int loaded = lua_gettop(L);
    // The libraries opened before now ("_G" among them) move to their folded names.
    std::vector<std::string> mixed;
    lua_pushnil(L);
    while (lua_next(L, loaded)) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING) continue;
        std::size_t size = 0;
        const char* text = lua_tolstring(L, -1, &size);
        if (std::string name(text, size); base::lowerCase(name) != name) mixed.push_back(std::move(name));
    }
    for (const std::string& name : mixed) {
        lua_pushlstring(L, name.data(), name.size());
        const int key = lua_gettop(L);
        pushFoldedKey(L, key);
        lua_pushvalue(L, key);
        lua_rawget(L, loaded);
        lua_rawset(L, loaded);
        lua_pushnil(L);
        lua_rawset(L, loaded);
    }
    lua_createtable(L, 0, 2);
    lua_pushcfunction(L, &foldedIndex);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, &foldedNewIndex);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, loaded);
    lua_pop(L, 1);
}

}  // namespace KSFramework
