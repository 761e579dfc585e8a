// GlueFixture — a fresh Lua environment over a running engine, with a
// temporary directory for file members and the console recorded; runs the
// Lua fixtures of tests/fixtures/glue and catches script errors under pcall.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "base/Console.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "platform/lua/Value.h"
#include "support/TempDir.h"

class GlueFixture : public ::testing::Test {
protected:
    // Runs tests/fixtures/glue/<name>; a Lua error fails the test with its
    // message and traceback.
    void runFixture(const std::string& name);
    // The message of the error `body` raises as the body of a function
    // called under pcall; fails the test when it raises none.
    std::string pcallError(const std::string& body);
    void setGlobal(const char* name, const lua::Value& value) { env.globals().set(name, value); }
    // The directory as a Lua string would hold it.
    std::string dirPath() const { return dir.path().string(); }

    engine::Engine engine;
    testing_support::TempDir dir;
    base::ConsoleCapture console;
    // Declared last, so it closes before the engine objects its handles watch.
    lua::Env env;
};
