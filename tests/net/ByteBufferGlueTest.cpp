// ByteBufferGlueTest — the byte buffer as scripts use it: every writer's
// bytes checked in Lua against the wire format and read back, the shared
// stream position, and the errors of bad arguments and closed buffers.
#include "net/ByteBuffer.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/lua/Env.h"
#include "platform/lua/Error.h"
#include "platform/lua/Value.h"
#include "support/TempDir.h"

namespace KSFramework {
namespace {

class ByteBufferGlueTest : public ::testing::Test {
protected:
    void SetUp() override { ByteBuffer::RegisterGlue(env); }

    // Runs tests/fixtures/net/<name>; its result is the list of failures.
    lua::Value run(const std::string& name) {
        const std::filesystem::path file = std::filesystem::path(KS_FIXTURES) / "net" / name;
        const std::string source = testing_support::TempDir::read(file);
        EXPECT_FALSE(source.empty()) << "no fixture " << file;
        const lua::Results results = env.run(source, "@" + name);
        return results.empty() ? lua::Value() : results.front();
    }

    lua::Env env;
};

class ByteBufferGlueFixture : public ByteBufferGlueTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ByteBufferGlueFixture, FixtureFindsNoMismatch) {
    try {
        run("bytebuffer_support.lua");
        const lua::Value failures = run(GetParam());
        ASSERT_EQ(failures.type(), lua::Value::Type::Table) << "the fixture returned no failure list";
        const lua::Table list = failures.asTable();
        std::string report;
        for (std::size_t i = 1; i <= list.length(); ++i)
            report += "\n  " + list.get(static_cast<lua_Integer>(i)).asString();
        EXPECT_EQ(list.length(), 0u) << report;
    } catch (const lua::Error& error) {
        FAIL() << error.what() << "\n" << error.traceback();
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ByteBufferGlueFixture,
                         ::testing::Values("bytebuffer_layout.lua", "bytebuffer_stream.lua", "bytebuffer_errors.lua"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(name.find('_') + 1);
                             return name.substr(0, name.find('.'));
                         });

// Scripts see the bytes a host-built buffer holds, and the host sees the
// bytes a script-built one holds: one format on both sides.
TEST_F(ByteBufferGlueTest, HostAndScriptAgreeOnTheBytes) {
    ByteBuffer host;
    host.WriteInt(-2);
    host.WriteString("ab");
    host.WriteFloat(1.0f);
    env.globals().set("hostBytes", lua::Value(host.ToBytes()));
    const lua::Results results = env.run(R"(
        local parsed = KSFramework.ByteBuffer(hostBytes)
        local built = KSFramework.ByteBuffer()
        built:WriteLong(parsed:ReadInt32())
        built:WriteString(parsed:ReadString() .. "c")
        built:WriteDouble(parsed:ReadFloat())
        return built:ToBytes()
    )", "agree");
    ASSERT_EQ(results.size(), 1u);
    base::Bytes bytes = results[0].asBytes();
    ByteBuffer parsed{std::span(bytes)};
    EXPECT_EQ(parsed.ReadLong(), -2);
    EXPECT_EQ(parsed.ReadString(), "abc");
    EXPECT_EQ(parsed.ReadDouble(), 1.0);
    EXPECT_EQ(parsed.stream->Position(), parsed.stream->Length());
}

}  // namespace
}  // namespace KSFramework
