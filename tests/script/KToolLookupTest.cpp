// Lookups of shaders, host types and addresses, and the device facts: write
// access to a folder and the kind of network.
#include "script/KTool.h"

#include "base/Console.h"
#include "net/IpAddressLookup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Transform.h"
#include "platform/lua/Env.h"
#include "script/EngineComponents.h"
#include "script/EngineScene.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

using Base::HostTypes;
using Base::KTool;

namespace {

TEST(KToolLookup, FindShaderCachesHitsAndMisses) {
    // The cache lives as long as the process: fresh names for every run.
    static int run = 0;
    // A counter and not a constant, because a test repeated within one process would otherwise
    // find the names cached by the round before.
    const std::string suffix = std::to_string(++run);
    const std::string present = "Lookup/Included" + suffix;
    const std::string absent = "Lookup/Missing" + suffix;

    engine::Shader* included = engine::Shader::include(present);
    base::ConsoleCapture console;
    EXPECT_EQ(KTool::FindShader(present), included);
    // The repeated call gives the same shader, and neither call may write to the console.
    EXPECT_EQ(KTool::FindShader(present), included);
    EXPECT_TRUE(console.messages().empty());

    const std::string error = "缺少Shader：" + absent + "  ， 检查Graphics Settings的预置shader";
    // The first lookup of an absent shader returns null and logs the error exactly once.
    EXPECT_EQ(KTool::FindShader(absent), nullptr);
    ASSERT_EQ(console.count(error), 1u);
    EXPECT_EQ(console.matching(error)[0].severity, base::Severity::Error);
    // A miss is cached too: no second error, and a shader included later
    // is not seen under that name.
    engine::Shader::include(absent);
    EXPECT_EQ(KTool::FindShader(absent), nullptr);
    EXPECT_EQ(console.count(error), 1u);
    // A cached miss is an entry with a null shader. Checking the count first tells it apart from a
    // name that was not looked up.
    ASSERT_EQ(KTool::state().CacheShaders.count(absent), 1u);
    EXPECT_FALSE(KTool::state().CacheShaders.at(absent));
    EXPECT_EQ(KTool::state().CacheShaders.at(present).get(), included);
}

TEST(KToolLookup, FindTypeByQualifiedName) {
    // Every class is known by its registration.
    lua::Env env;
    KTool::RegisterGlue(env);
    KSFramework::RegisterEngineSceneGlue(env);
    KSFramework::RegisterEngineComponentsGlue(env);
    lua::Env again;
    KTool::RegisterGlue(again);  // as every new environment does: harmless
    // The same name is registered for two modules with different types, so the type that is found
    // shows which module answered.
    HostTypes::add<float>("Lookup.Shared", "Lookup.Other");
    HostTypes::add<double>("Lookup.Shared", HostTypes::HostAssembly);
    HostTypes::add<char>("Lookup.OnlyElsewhere", "Lookup.Other");

    // The text after the first comma names the module, with or without a space before it, and
    // further parts such as "Version=1" do not affect the result. A named module limits the
    // search: Base.KTool is not found in Engine. Names are case-sensitive and need their
    // namespace.
    const struct {
        const char* name;
        std::optional<std::type_index> type;
    } cases[] = {
        {"Base.KTool", typeid(KTool)},
        {"Engine.Transform", typeid(engine::Transform)},
        {"Engine.ParticleSystem", typeid(engine::ParticleSystem)},
        {"Base.KTool, KSHost", typeid(KTool)},
        {"Engine.Shader,Engine, Version=1", typeid(engine::Shader)},
        {"Base.KTool, Engine", std::nullopt},
        // The host's own module first, then every module.
        {"Lookup.Shared", typeid(double)},
        {"Lookup.Shared, Lookup.Other", typeid(float)},
        {"Lookup.OnlyElsewhere", typeid(char)},
        {"KTool", std::nullopt},
        {"base.ktool", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const Base::HostType* found = KTool::FindType(c.name);
        // Presence is checked before the type, so a wrong miss or hit ends the test here and the
        // null pointer is not followed.
        ASSERT_EQ(found != nullptr, c.type.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->type, *c.type) << c.name;
        }
    }
    // Registering a name again for the same type is accepted, as the second environment shows, but
    // another type under the same name and module is refused. So is an empty name.
    EXPECT_THROW(HostTypes::add<int>("Lookup.Shared", HostTypes::HostAssembly), std::invalid_argument);
    EXPECT_THROW(HostTypes::add<int>("", HostTypes::HostAssembly), std::invalid_argument);
}

TEST(KToolLookup, IsWifiFollowsTheReachability) {
    // IsWifi takes no argument, so the engine it asks is found by its mere existence; the settings
    // changed below are those it reads.
    engine::Engine engine;
    const struct {
        engine::Reachability reachability;
        bool wifi;
    } cases[] = {{engine::Reachability::LocalAreaNetwork, true},
                 {engine::Reachability::CarrierDataNetwork, false},
                 {engine::Reachability::NotReachable, false}};
    for (const auto& c : cases) {
        engine.settings().reachability = c.reachability;
        EXPECT_EQ(KTool::IsWifi(), c.wifi);
    }
}

TEST(KToolLookup, WriteAccessProbeLeavesNothingBehind) {
    testing_support::TempDir dir;
    const auto locked = dir.path() / "locked";
    std::filesystem::create_directory(locked);
    // Readable and searchable but not writable, so the folder exists and can be listed while the
    // probe has to fail.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const std::string file = dir.write("plain.txt", "x").string();

    // Besides the writable folder, the cases cover a missing path, a path that is a file, and an
    // empty one. Those answer false and do not throw.
    EXPECT_TRUE(KTool::HasWriteAccessToFolder(dir.path().string()));
    EXPECT_FALSE(KTool::HasWriteAccessToFolder((dir.path() / "missing").string()));
    EXPECT_FALSE(KTool::HasWriteAccessToFolder(file));
    EXPECT_FALSE(KTool::HasWriteAccessToFolder(""));
    if (geteuid() != 0) {  // permissions do not bind root
        EXPECT_FALSE(KTool::HasWriteAccessToFolder(locked.string()));
    }

    std::size_t entries = 0;
    // Adds 1 for each existing entry directly in the folder, so a probe file left behind would
    // raise the sum above 2.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) entries += entry.exists();
    EXPECT_EQ(entries, 2u);  // "locked" and "plain.txt" only
    EXPECT_EQ(testing_support::TempDir::read(file), "x");
    // Gives the owner full rights again before the TempDir ends its life.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST(KToolLookup, FirstIpv4AddressOfAHostEntry) {
    const struct {
        std::vector<std::string> addresses;
        std::optional<std::string> first;
    } cases[] = {
        {{"::1", "10.0.0.1", "127.0.0.1"}, "10.0.0.1"},
        {{"not an address", "192.168.1.1"}, "192.168.1.1"},
        {{"::1", "fe80::1"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(KTool::GetIpAddressFromIpHostEntry({"host", c.addresses}), c.first);
}

// No engine exists in this test. A literal address, IPv4 or IPv6, needs no lookup, so the callback
// runs before GetIpAddress returns and hands back the text unchanged.
TEST(KToolLookup, AddressesAreAnsweredAtOnce) {
    for (const char* address : {"127.0.0.1", "::1", "10.1.2.3"}) {
        std::optional<std::string> answer;
        KTool::GetIpAddress(address, [&answer](std::optional<std::string> a) { answer = std::move(a); });
        EXPECT_EQ(answer, address);
    }
    // A null callback is refused even for a literal address that could be answered at once.
    EXPECT_THROW(KTool::GetIpAddress("127.0.0.1", nullptr), std::invalid_argument);
    // A name needs the engine that delivers the answer.
    EXPECT_THROW(KTool::GetIpAddress("localhost", [](std::optional<std::string>) {}), std::logic_error);
}

class KToolIpLookup : public testing::Test {
protected:
    // Steps frames until `done`, for at most ten seconds of wall time: the
    // lookup itself runs on a real resolver thread.
    template <class Done>
    bool stepUntil(const Done& done) {
        // A steady clock is used, so setting the system time cannot shorten or stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            // Answers are delivered within a frame, so waiting without stepping would never see
            // one.
            engine.step(0.01);
            std::this_thread::yield();
        }
        // Asked once more after the loop, so an answer that came in the last step before the
        // deadline still counts.
        return done();
    }

    engine::Engine engine;
};

TEST_F(KToolIpLookup, NamesAreAnsweredOnTheMainThreadInAFrame) {
    // The count reveals a callback that runs twice, and the thread id shows where it ran.
    struct Answer {
        int calls = 0;
        std::optional<std::string> address;
        std::thread::id thread;
    };
    Answer local;
    Answer empty;
    // The returned callback refers to the Answer and does not copy it, so the Answer has to
    // outlive the lookup.
    const auto record = [](Answer& answer) {
        return [&answer](std::optional<std::string> address) {
            ++answer.calls;
            answer.address = std::move(address);
            answer.thread = std::this_thread::get_id();
        };
    };
    KTool::GetIpAddress("localhost", record(local));
    KTool::GetIpAddress("", record(empty));
    // Whatever the resolver thread has done by now, no frame has run, so nothing may have been
    // delivered.
    EXPECT_EQ(local.calls, 0);
    ASSERT_TRUE(stepUntil([&] { return local.calls > 0 && empty.calls > 0; }));
    // One frame more than needed, so that a second delivery would show in the counts below.
    engine.step(0.01);

    EXPECT_EQ(local.calls, 1);
    ASSERT_TRUE(local.address.has_value());
    // Which of the two loopback addresses comes first depends on the system's resolver.
    EXPECT_TRUE(*local.address == "127.0.0.1" || *local.address == "::1") << *local.address;
    EXPECT_EQ(local.thread, std::this_thread::get_id());
    EXPECT_EQ(empty.calls, 1);
    // An empty name is no error: it is answered with no value, and like any other name on the main
    // thread.
    EXPECT_EQ(empty.address, std::nullopt);
    EXPECT_EQ(empty.thread, std::this_thread::get_id());
    EXPECT_EQ(Base::IpAddressLookup::current().pending(), 0u);
}

TEST_F(KToolIpLookup, LookupsSurviveSceneChangesAndDropTheirCallbackOnceCalled) {
    // The shared pointer measures the callback's lifetime. Once the local copy is reset, the
    // lambda's copies are all that keep it alive, so the weak pointer expires when the callback
    // has been destroyed.
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    bool called = false;
    KTool::GetIpAddress("localhost", [held, &called](std::optional<std::string>) { called = true; });
    held.reset();
    // Called before any step, so the lookup is still undelivered when the scene goes.
    engine.unloadScene();
    ASSERT_TRUE(stepUntil([&] { return called; }));
    EXPECT_TRUE(watch.expired());
}

TEST(KToolIpLookupLifetime, PendingLookupsGoUnheardWithTheirEngine) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    bool called = false;
    {
        // The inner scope ends the engine while the lookup is pending; no step is made, so it
        // cannot have been answered.
        engine::Engine engine;
        KTool::GetIpAddress("localhost", [held, &called](std::optional<std::string>) { called = true; });
        held.reset();
        // The callback is still held by the pending lookup, which gives the expiry after the scope
        // its meaning.
        EXPECT_FALSE(watch.expired());
    }
    // The callback is released together with the engine, without being called.
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(called);
}

}  // namespace
