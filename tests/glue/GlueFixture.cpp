// GlueFixture — running Lua fixture files and catching script errors.
#include "GlueFixture.h"

#include <filesystem>

#include "platform/lua/Error.h"

void GlueFixture::runFixture(const std::string& name) {
    const std::filesystem::path file = std::filesystem::path(KS_FIXTURES) / "glue" / name;
    const std::string source = testing_support::TempDir::read(file);
    // An empty source would run without error and let the test pass unchecked. The assertion
    // returns from this method only, so the calling test still goes on.
    ASSERT_FALSE(source.empty()) << "no fixture " << file;
    try {
        // Lua reads a chunk name that starts with @ as a file name, so messages point at the
        // fixture and its line.
        env.run(source, "@" + name);
    } catch (const lua::Error& error) {
        FAIL() << error.what() << "\n" << error.traceback();
    }
}

std::string GlueFixture::pcallError(const std::string& body) {
    // pcall returns false and the error value when the body raises, so a true first result means
    // that nothing was raised.
    const lua::Results results = env.run("return pcall(function() " + body + " end)", "bad input");
    if (results.empty() || results[0].truthy()) {
        ADD_FAILURE() << "no error from: " << body;
        return "";
    }
    if (results.size() < 2 || results[1].type() != lua::Value::Type::String) {
        ADD_FAILURE() << "an error without a message from: " << body;
        return "";
    }
    return results[1].asString();
}
