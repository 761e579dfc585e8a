// LuaTestState — interpreter set-up for the native module tests.
#include "LuaTestState.h"

#include "native/LuaCJson.h"
#include "native/LuaPb.h"
#include "native/LuaSqlite.h"

#include <cstdlib>
#include <stdexcept>

namespace native_testing {

namespace {

// The comparison is Lua's ~=, so the number 1 and the string "1" differ. Level 2 makes the error
// point at the line that called check.
constexpr const char* kCheck = R"(
function check(actual, expected, what)
  if actual ~= expected then
    error(string.format("%s: expected %s, got %s", what or "value", tostring(expected), tostring(actual)), 2)
  end
end
)";

}  // namespace

void* LuaTestState::allocate(void* budget, void* block, std::size_t oldSize, std::size_t newSize) {
    auto& b = *static_cast<Budget*>(budget);
    // For a new block Lua passes an object type tag in oldSize, not a size, so it must not enter
    // the count.
    const std::size_t old = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        b.used -= old;
        return nullptr;
    }
    // The interpreter relies on shrinking never failing.
    if (newSize > old && b.used - old + newSize > b.limit) return nullptr;
    // A failed realloc leaves the old block alive, so used changes only on success.
    void* grown = std::realloc(block, newSize);
    if (grown) b.used = b.used - old + newSize;
    return grown;
}

// budget_ is declared before L_, so it is ready when lua_newstate makes its first allocations.
LuaTestState::LuaTestState() : L_(lua_newstate(allocate, &budget_)) {
    if (!L_) throw std::runtime_error("cannot create a Lua state");
    luaL_openlibs(L_);
    const struct {
        const char* name;
        lua_CFunction open;
    } modules[] = {{"pb", luaopen_pb}, {"sqlite", luaopen_lsqlite3}, {"CJson", luaopen_cjson}};
    for (const auto& module : modules) {
        // The 0 keeps the module out of the globals; scripts reach it through require. The copy
        // left on the stack is popped.
        luaL_requiref(L_, module.name, module.open, 0);
        lua_pop(L_, 1);
    }
    const std::string error = run(kCheck);
    if (!error.empty()) throw std::runtime_error(error);
}

LuaTestState::~LuaTestState() {
    lua_close(L_);
}

std::string LuaTestState::run(const std::string& code) {
    int status = luaL_loadbuffer(L_, code.data(), code.size(), "test");
    if (status == LUA_OK) status = lua_pcall(L_, 0, 0, 0);
    return popResult(status);
}

std::string LuaTestState::call(const char* function) {
    lua_getglobal(L_, function);
    return popResult(lua_pcall(L_, 0, 0, 0));
}

std::string LuaTestState::popResult(int status) {
    if (status == LUA_OK) return "";
    const char* message = lua_tostring(L_, -1);
    std::string error = message ? message : "(error object is not a string)";
    lua_pop(L_, 1);
    return error;
}

void LuaTestState::limitMemory(std::size_t bytes) {
    // Garbage goes first so the limit counts from live memory: with 1000 bytes used and 200
    // allowed, the limit becomes 1200.
    lua_gc(L_, LUA_GCCOLLECT, 0);
    budget_.limit = budget_.used + bytes;
}

void LuaTestState::setGlobal(const char* name, const std::string& bytes) {
    lua_pushlstring(L_, bytes.data(), bytes.size());
    lua_setglobal(L_, name);
}

}  // namespace native_testing
