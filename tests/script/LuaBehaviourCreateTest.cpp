// LuaBehaviourCreateTest — LuaBehaviour.Create over real template bundles:
// instantiate, bind, register under the template name once.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "ScriptFixture.h"
#include "platform/engine/BundleWriter.h"
#include "platform/engine/SceneObject.h"
#include "resources/ResMgr.h"
#include "support/BundleFiles.h"

namespace {

using KSFramework::LuaBehaviour;
using KSFramework::ResMgr;

class LuaBehaviourCreateTest : public ScriptFixture {
protected:
    // The order matters: the directories are set before the resource module is created, and
    // PreloadManifest comes last, when the manifest and the bundle it lists have been written.
    void SetUp() override {
        ScriptFixture::SetUp();
        engine.settings().inAppDataDirectory = inApp.path().string();
        engine.settings().persistentDataDirectory = documents.path().string();
        KSFramework::KResourceModule::Instance(false);

        // The same bundle name goes into the manifest and into the written file, so the two cannot
        // drift apart.
        const std::string templates = ResMgr::Current().GetBundleName("prefabs/worldmap");
        testing_support::writeManifest(inApp, "Android", {templates});

        // The child is there so that a test can tell a copy of the whole hierarchy from a bare
        // object of the right name.
        const auto root = engine::SceneObject::createTemplate("worldmap");
        root->createChild("tiles");
        engine::BundleWriter templateBundle;
        templateBundle.addTemplate("worldmap", *root);
        writeBundle(templates, templateBundle);
        ResMgr::PreloadManifest();
    }

    void writeBundle(const std::string& key, const engine::BundleWriter& writer) const {
        testing_support::writeBundle(inApp, "Android", key, writer);
    }
    // Counts objects without a parent. After a Create that throws there is no returned pointer, so
    // the scene's roots are the only way to see what it left behind.
    std::size_t rootsNamed(const std::string& name) const {
        std::size_t count = 0;
        for (engine::SceneObject* root : engine.roots()) count += root->name() == name;
        return count;
    }

    testing_support::TempDir inApp;
    testing_support::TempDir documents;
};

// The object is named after the last part of the path, worldmap, while the registry uses the full
// path, prefabs/worldmap, as its key.
TEST_F(LuaBehaviourCreateTest, CreateInstantiatesBindsAndRegisters) {
    engine::SceneObject* created = LuaBehaviour::Create("prefabs/worldmap", "probe");
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->name(), "worldmap");
    EXPECT_EQ(created->parent(), nullptr);
    EXPECT_NE(created->find("tiles"), nullptr);
    LuaBehaviour* behaviour = created->getComponent<LuaBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_EQ(behaviour->LuaPath, "probe");
    EXPECT_EQ(LuaBehaviour::GetBehaviour("prefabs/worldmap"), behaviour);
    EXPECT_EQ(calls().front(), "New");
}

// Registration is the last step, so a taken name is noticed only when the second object exists and
// is bound. The exception undoes none of that: two roots remain, and the caller gets no pointer to
// the second.
TEST_F(LuaBehaviourCreateTest, ANameStillRegisteredFailsAfterTheObjectIsMadeAndBound) {
    LuaBehaviour* first = LuaBehaviour::Create("prefabs/worldmap", "probe")->getComponent<LuaBehaviour>();
    EXPECT_THROW(LuaBehaviour::Create("prefabs/worldmap", "probe"), std::invalid_argument);
    EXPECT_EQ(rootsNamed("worldmap"), 2u);
    EXPECT_EQ(LuaBehaviour::GetBehaviour("prefabs/worldmap"), first) << "the first registration stays";

    // Removing the entry frees the name, and the next Create can register its own behaviour under
    // it.
    LuaBehaviour::RemoveBehaviour("prefabs/worldmap");
    LuaBehaviour* third = LuaBehaviour::Create("prefabs/worldmap", "probe")->getComponent<LuaBehaviour>();
    EXPECT_EQ(LuaBehaviour::GetBehaviour("prefabs/worldmap"), third);
}

// Here the failure comes before anything is instantiated, so no object and no registry entry
// remain, unlike with a name already taken.
TEST_F(LuaBehaviourCreateTest, ANameWithoutATemplateMakesNothing) {
    // The bundle of "prefabs" holds no "castle".
    EXPECT_THROW(LuaBehaviour::Create("prefabs/castle", "probe"), std::runtime_error);
    EXPECT_EQ(rootsNamed("castle"), 0u);
    EXPECT_TRUE(LuaBehaviour::state().Behaviours->empty());
}

}  // namespace
