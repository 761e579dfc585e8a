// Tests of the "CJson" module as a script sees it.
#include "LuaTestState.h"

#include <gtest/gtest.h>

namespace {

using native_testing::LuaTestState;

// Encodes and decodes JSON from inside a script and compares the results there, field by field.
// The round trip is repeated in a second interpreter, which shows that the module can be opened
// again after the first state has gone. A second case covers text that stops half way.
TEST(LuaCJson, EncodeDecodeRoundTripInEveryFreshState) {
    for (int round = 0; round < 2; ++round) {
        LuaTestState lua;
        EXPECT_EQ(lua.run(R"lua(
            local json = require "CJson"
            local text = json.encode({name = "knight", level = 12, tags = {"a", "b"}, ratio = 0.5, alive = true})
            local back = json.decode(text)
            check(back.name, "knight", "name")
            check(back.level, 12, "level")
            check(#back.tags, 2, "tag count")
            check(back.tags[2], "b", "second tag")
            check(back.ratio, 0.5, "ratio")
            check(back.alive, true, "alive")
            check(json.decode("null"), json.null, "null")
            check(json.encode("\"quoted\""), [["\"quoted\""]], "escaped string")
        )lua"),
                  "")
            << "round " << round;
    }
}

TEST(LuaCJson, MalformedTextRaisesAnError) {
    LuaTestState lua;
    // The text ends after a key and its colon, so the decoder still needs a value. pcall turns the
    // raised error into false and a message, which must say what was expected.
    EXPECT_EQ(lua.run(R"lua(
        local json = require "CJson"
        local ok, message = pcall(json.decode, "{\"open\": ")
        check(ok, false, "decode of truncated text")
        assert(message:find("Expected"), message)
    )lua"),
              "");
}

}  // namespace
