// LuaTestState — a fresh interpreter with the standard libraries and the
// native modules ready for require, plus a check() helper for Lua-level
// assertions: check(actual, expected, what) raises with both values.  Its
// allocator can be capped to make the interpreter run out of memory.
#pragma once

#include <lua.hpp>

#include <cstddef>
#include <limits>
#include <string>

namespace native_testing {

class LuaTestState {
public:
    LuaTestState();
    ~LuaTestState();
    LuaTestState(const LuaTestState&) = delete;
    LuaTestState& operator=(const LuaTestState&) = delete;

    lua_State* get() const { return L_; }

    // Runs a chunk; "" when it ran to the end, else the error message.
    std::string run(const std::string& code);
    // Calls the global function of that name with no arguments, the same way.
    std::string call(const char* function);
    void setGlobal(const char* name, const std::string& bytes);

    // Collects garbage, then lets the interpreter grow by at most `bytes`
    // more; growing past that fails as when memory runs out.
    void limitMemory(std::size_t bytes);
    void unlimitMemory() { budget_.limit = std::numeric_limits<std::size_t>::max(); }

private:
    struct Budget {
        std::size_t used = 0;
        std::size_t limit = std::numeric_limits<std::size_t>::max();
    };
    static void* allocate(void* budget, void* block, std::size_t oldSize, std::size_t newSize);
    std::string popResult(int status);

    Budget budget_;
    lua_State* L_;
};

}  // namespace native_testing
