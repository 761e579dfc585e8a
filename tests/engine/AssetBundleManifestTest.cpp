// The manifest's dependency graph: all dependencies breadth first, each
// once, never the bundle itself, through cycles; and its trip through a
// bundle.
#include "BundleTestFiles.h"

#include "base/Console.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/AssetBundleManifest.h"
#include "platform/engine/BundleWriter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using bundle_test::BundleTest;
using engine::AssetBundle;
using engine::AssetBundleManifest;
using engine::BundleWriter;
using base::ConsoleCapture;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

using Graph = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Adds the bundles in the order of the graph, which is why Graph is a vector of pairs and not a
// map: the tests compare order. Keys in one graph must differ, since addBundle throws on a
// repeated key.
std::shared_ptr<AssetBundleManifest> manifestOf(const Graph& graph) {
    auto manifest = std::make_shared<AssetBundleManifest>();
    for (const auto& [key, dependencies] : graph) manifest->addBundle(key, dependencies);
    return manifest;
}

// Builds a fresh manifest for each case and compares the whole list, order included, so a
// dependency found twice or at the wrong depth fails.
TEST(Manifest, AllDependenciesFollowTheGraph) {
    struct Case {
        const char* label;
        Graph graph;
        std::string key;
        std::vector<std::string> expected;
    };
    // "nearest first" tells the walks apart: a gives b and c, then their dependencies d and e,
    // then f, while a depth-first walk would give b, d, f, c, e. In the cycles the walk comes back
    // to the starting key and leaves it out. A dependency with no entry of its own, such as x, is
    // still returned, but an unknown starting key gives an empty list.
    const std::vector<Case> cases = {
        {"cycle", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, "a", {"b", "c"}},
        {"cycle from inside", {{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, "b", {"c", "a"}},
        {"two bundles on each other", {{"ui/a", {"ui/b"}}, {"ui/b", {"ui/a"}}}, "ui/b", {"ui/a"}},
        {"self", {{"a", {"a", "b"}}, {"b", {}}}, "a", {"b"}},
        {"diamond", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, "a", {"b", "c", "d"}},
        {"nearest first", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"e"}}, {"d", {"f"}}}, "a", {"b", "c", "d", "e", "f"}},
        {"unlisted dependency", {{"a", {"x"}}}, "a", {"x"}},
        {"no dependencies", {{"a", {}}}, "a", {}},
        {"unknown bundle", {{"a", {"b"}}}, "z", {}},
        {"keys are exact", {{"ui/a", {"b"}}}, "UI/A", {}},
    };
    for (const auto& c : cases)
        EXPECT_THAT(manifestOf(c.graph)->getAllDependencies(c.key), ElementsAreArray(c.expected)) << c.label;
}

// Both the keys and the dependencies are given out of alphabetical order, so a manifest that
// sorted them would fail here.
TEST(Manifest, DirectDependenciesAndBundlesKeepTheirOrder) {
    const auto manifest = manifestOf({{"b", {"z", "y"}}, {"a", {"b"}}});
    EXPECT_THAT(manifest->getAllAssetBundles(), ElementsAre("b", "a"));
    EXPECT_THAT(manifest->getDirectDependencies("b"), ElementsAre("z", "y"));
    EXPECT_THAT(manifest->getDirectDependencies("nothing"), IsEmpty());
}

TEST(Manifest, RefusesDuplicateAndEmptyKeys) {
    AssetBundleManifest manifest;
    manifest.addBundle("a", {});
    EXPECT_THROW(manifest.addBundle("a", {}), std::invalid_argument);
    EXPECT_THROW(manifest.addBundle("", {}), std::invalid_argument);
    // An empty dependency name refuses the whole entry: "b" must not stay behind half added, which
    // the final check of the bundle list shows.
    EXPECT_THROW(manifest.addBundle("b", {""}), std::invalid_argument);
    EXPECT_THAT(manifest.getAllAssetBundles(), ElementsAre("a"));
}

// Two bundles that depend on each other, with a third reached through the first alone, so the
// round trip has to preserve a cycle as well as a bundle with no dependencies.
Graph gameGraph() {
    return {{"0123456789abcdef0123456789abcdef", {"uiatlas/common", "fedcba9876543210fedcba9876543210"}},
            {"fedcba9876543210fedcba9876543210", {"0123456789abcdef0123456789abcdef"}},
            {"uiatlas/common", {}}};
}

TEST_F(BundleTest, ManifestRoundTripsThroughItsBundle) {
    BundleWriter writer;
    // The manifest takes no name here; it is loaded back below by the fixed AssetName.
    writer.addManifest(*manifestOf(gameGraph()));
    AssetBundle* bundle = AssetBundle::createFromMemory(writer.build());
    ASSERT_NE(bundle, nullptr);
    auto manifest = bundle->loadAsset<AssetBundleManifest>(AssetBundleManifest::AssetName);
    ASSERT_NE(manifest, nullptr);
    EXPECT_THAT(manifest->getAllAssetBundles(),
                ElementsAre("0123456789abcdef0123456789abcdef", "fedcba9876543210fedcba9876543210", "uiatlas/common"));
    // The walk finds the first key directly, then that key's own dependencies: uiatlas/common is
    // added and the starting key is skipped.
    EXPECT_THAT(manifest->getAllDependencies("fedcba9876543210fedcba9876543210"),
                ElementsAre("0123456789abcdef0123456789abcdef", "uiatlas/common"));
}

// Cuts the stored manifest at each length short of the full one. The bundle itself must still
// open, so the damage shows when the asset is loaded, as null and a single console error.
TEST_F(BundleTest, DamagedManifestLoadsAsNullWithOneError) {
    BundleWriter writer;
    writer.addManifest(*manifestOf(gameGraph()));
    const auto whole = writer.build();
    // The manifest is the one asset written, so the last entry is its payload.
    const std::size_t size = engine::parseBundle(whole).entries.back().size;
    for (std::size_t keep = 0; keep < size; ++keep) {
        AssetBundle* bundle = AssetBundle::createFromMemory(bundle_test::cutLastPayload(whole, keep));
        ASSERT_NE(bundle, nullptr);
        // A new capture on each turn keeps the count to the errors of this one load.
        ConsoleCapture console;
        EXPECT_EQ(bundle->loadAsset<AssetBundleManifest>(AssetBundleManifest::AssetName), nullptr) << keep;
        EXPECT_EQ(console.count("Cannot load the manifest"), 1u) << keep;
        // Ends the bundle before the next turn, so they don't pile up among the loaded ones.
        bundle->unload(true);
    }
}

}  // namespace
