/*
 * Checks how settings are loaded from JSON, read and set by key, and kept apart between worlds.
 * Load starts again from the defaults and puts the file's values over them, and a file it rejects
 * changes nothing. Get and Set work on the values of the current world, so a WorldScope decides
 * which set a call reaches.
 */
#include "base/BuildSettings.h"

#include <gtest/gtest.h>

#include "base/World.h"
#include "support/TempDir.h"

using KSFramework::BuildSettings;
using testing_support::TempDir;

namespace {
class BuildSettingsTest : public ::testing::Test {
protected:
    TempDir dir;
};
}  // namespace

TEST_F(BuildSettingsTest, FileOverridesDefaultsAndMissingFileKeepsThem) {
    BuildSettings::Load(dir.path() / "absent.json");
    EXPECT_EQ(BuildSettings::Get("BootObjectName"), "Main");

    BuildSettings::Load(dir.write("settings.json", R"({"BootObjectName": "Boot"})"));
    EXPECT_EQ(BuildSettings::Get("BootObjectName"), "Boot");

    // An empty object brings back "Main" in place of "Boot": values from an earlier load do not
    // carry over.
    BuildSettings::Load(dir.write("other.json", "{}"));
    EXPECT_EQ(BuildSettings::Get("BootObjectName"), "Main");
}

TEST_F(BuildSettingsTest, BadFilesAreRejectedAndKeepTheCurrentValues) {
    // A value that is neither the default nor in any of the files, so both a reset and a partial
    // load would show.
    BuildSettings::Set("BootObjectName", "Kept");
    const struct {
        const char* content;
        const char* complaint;
    } cases[] = {
        {"{not json", "not valid JSON"},
        {"[1, 2]", "must hold a JSON object"},
        {R"({"NoSuchKey": "x"})", "unknown setting \"NoSuchKey\""},
        {R"({"BootObjectName": 3})", "must be a string"},
    };
    for (const auto& c : cases) {
        try {
            BuildSettings::Load(dir.write("bad.json", c.content));
            ADD_FAILURE() << "accepted " << c.content;
        } catch (const std::runtime_error& e) {
            // The exception must be a std::runtime_error whose text names the problem; another
            // type would leave the catch and fail the test.
            EXPECT_NE(std::string(e.what()).find(c.complaint), std::string::npos) << e.what();
        }
        EXPECT_EQ(BuildSettings::Get("BootObjectName"), "Kept");
    }
}

TEST_F(BuildSettingsTest, UnknownKeysAreErrors) {
    EXPECT_THROW(BuildSettings::Get("Nope"), std::out_of_range);
    EXPECT_THROW(BuildSettings::Set("Nope", "x"), std::out_of_range);
}

TEST_F(BuildSettingsTest, EachWorldHasItsOwnValues) {
    BuildSettings::Set("BootObjectName", "Mine");
    {
        base::World other;
        base::WorldScope scope(other);
        // The new world starts from the defaults, not from a copy of the outer world's "Mine".
        EXPECT_EQ(BuildSettings::Get("BootObjectName"), "Main");
        BuildSettings::Load(dir.write("settings.json", R"({"BootObjectName": "Theirs"})"));
        EXPECT_EQ(BuildSettings::Get("BootObjectName"), "Theirs");
    }
    EXPECT_EQ(BuildSettings::Get("BootObjectName"), "Mine");
}
