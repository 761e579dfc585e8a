// Tests of the native modules when the interpreter runs out of memory part
// way through a call: a Lua memory error then crosses the glue, which must
// leave nothing behind (the sanitizer build checks for leaks) and keep working.
#include "LuaTestState.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using native_testing::LuaTestState;

// Runs each native call again and again with a little more memory to spare, until it succeeds, so
// that allocation failures strike at many different points within it. The script first builds its
// data and a set of global functions with no limit in force. The loop then calls those functions
// by name under a limit, and accepts nothing but success or a memory error. At the end, a last
// function uses the same data and database once more to show that the failures did no damage.
std::string descriptorSet() {
    return testing_support::TempDir::read(KS_NATIVE_DESCRIPTORS);
}

TEST(LuaMemory, EveryCallFailsCleanlyAtEveryPointOfRunningOut) {
    LuaTestState lua;
    lua.setGlobal("DESCRIPTORS", descriptorSet());
    // The message, its bytes and the database are locals that the functions below capture, so
    // building them never counts against the limit. The functions themselves are global because
    // the host calls them by name.
    ASSERT_EQ(lua.run(R"lua(
        local pb, sqlite = require "pb", require "sqlite"
        assert(pb.load(DESCRIPTORS))
        local player = {name = "Ærin", items = {}, stats = {}, slots = {}}
        for i = 1, 20 do
          player.items[i] = {id = i, name = "item" .. i, rarity = "RARE"}
          player.stats["s" .. i] = i
          player.slots[i] = {id = i}
        end
        local bytes = pb.encode("kstest.Player", player)
        local db = sqlite.open_memory()
        db:exec("CREATE TABLE t (k, v)")
        for i = 1, 20 do db:exec("INSERT INTO t VALUES (" .. i .. ", 'value " .. i .. "')") end

        function decode() check(#pb.decode("kstest.Player", bytes).items, 20, "decoded items") end
        function encode() check(#pb.encode("kstest.Player", player), #bytes, "encoded size") end
        function load() assert(pb.load(DESCRIPTORS)) end
        function iterate()
          local n = 0
          for row in db:nrows("SELECT k, v FROM t") do n = n + 1 end
          check(n, 20, "rows")
        end
        function exec()
          local n = 0
          check(db:exec("SELECT k, v FROM t", function() n = n + 1; return 0 end), sqlite.OK, "exec")
          check(n, 20, "rows")
        end
        function survived() decode(); encode(); iterate(); exec(); check(db:close(), sqlite.OK, "close") end
    )lua"),
              "");

    for (const char* function : {"decode", "encode", "load", "iterate", "exec"}) {
        bool succeeded = false;
        // Room grows by 32 bytes a step and stops short of 24576, which allows at most 768
        // attempts for each function. The loop ends at the first success.
        for (std::size_t room = 0; room < 24 * 1024 && !succeeded; room += 32) {
            lua.limitMemory(room);
            const std::string error = lua.call(function);
            // The limit is lifted before the result is examined, so the next attempt and the final
            // check start unrestricted.
            lua.unlimitMemory();
            succeeded = error.empty();
            if (!succeeded) {
                ASSERT_NE(error.find("not enough memory"), std::string::npos) << function << " with " << room
                                                                              << " bytes to spare: " << error;
            }
        }
        EXPECT_TRUE(succeeded) << function << " never got enough memory";
    }
    // Has to come last, because it closes the database that iterate and exec read.
    EXPECT_EQ(lua.call("survived"), "");
}

}  // namespace
