// Two client worlds at once, each on its own thread with an engine of its
// own: what the engine keeps for a client is the world's, and the component
// registrations every engine makes are made once for both.
#include "base/World.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/ComponentCodecs.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GuiUtility.h"
#include "platform/engine/Shader.h"
#include "platform/engine/SpriteAtlasRequests.h"

#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::SpriteAtlasRequests;

// What a client saw of its own state after both had set theirs.
struct Seen {
    std::size_t bundles = 0;
    bool ownBundleListed = false;
    std::vector<std::string> asked;
    bool ownShader = false;
    bool otherShader = true;
    std::string copyBuffer;
    bool codecs = false;
};

TEST(WorldState, EachWorldHasItsOwnBundlesAtlasHandlersShadersAndClipboard) {
    std::latch written(2);
    const auto client = [&written](const std::string& name, const std::string& other, Seen& seen) {
        base::World world;
        base::WorldScope scope(world);
        engine::Engine engine;  // registers the standard codecs while the other one may too
        engine::AssetBundle* bundle = engine::AssetBundle::createFromMemory(engine::BundleWriter().build());
        SpriteAtlasRequests::subscribe(
            [&seen, name](const std::string& atlas, const SpriteAtlasRequests::Deliver&) {
                seen.asked.push_back(name + ":" + atlas);
            });
        engine::Shader::include("Client/" + name);
        engine::GuiUtility::setSystemCopyBuffer(name);
        written.arrive_and_wait();

        const auto bundles = engine::BundleRegistry::loadedBundles();
        seen.bundles = bundles.size();
        seen.ownBundleListed = !bundles.empty() && bundles.front() == bundle;
        SpriteAtlasRequests::request("icons", [](const auto&) {});
        seen.ownShader = engine::Shader::find("Client/" + name) != nullptr;
        seen.otherShader = engine::Shader::find("Client/" + other) != nullptr;
        seen.copyBuffer = engine::GuiUtility::systemCopyBuffer();
        seen.codecs = engine::ComponentCodecs::find("BoxCollider") && engine::ComponentCodecs::find("SpriteRenderer");
    };
    Seen alpha, beta;
    std::thread first(client, "alpha", "beta", std::ref(alpha));
    std::thread second(client, "beta", "alpha", std::ref(beta));
    first.join();
    second.join();

    for (const auto& [seen, name] : {std::pair{&alpha, "alpha"}, std::pair{&beta, "beta"}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(seen->bundles, 1u);
        EXPECT_TRUE(seen->ownBundleListed);
        EXPECT_EQ(seen->asked, std::vector<std::string>{std::string(name) + ":icons"});
        EXPECT_TRUE(seen->ownShader);
        EXPECT_FALSE(seen->otherShader);
        EXPECT_EQ(seen->copyBuffer, name);
        EXPECT_TRUE(seen->codecs);
    }
    // The test's own world saw none of it.
    EXPECT_TRUE(engine::BundleRegistry::loadedBundles().empty());
    EXPECT_EQ(engine::Shader::find("Client/alpha"), nullptr);
    EXPECT_EQ(engine::GuiUtility::systemCopyBuffer(), "");
    EXPECT_FALSE(SpriteAtlasRequests::request("icons", [](const auto&) {}));
}

}  // namespace
