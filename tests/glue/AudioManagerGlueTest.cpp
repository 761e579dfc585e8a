// AudioManagerGlueTest — the audio manager, bundles and clips as scripts
// reach them in a fresh environment with every glue registration.
#include <gtest/gtest.h>

#include <filesystem>

#include "audio/AudioFixture.h"
#include "boot/ScriptApi.h"
#include "platform/lua/Env.h"
#include "platform/lua/Error.h"

namespace {

// Runs one Lua script with the whole script API registered, then reads the audio manager's shared
// state from C++ to see what the script left behind. Registration has to come first, because the
// script looks its classes up in env as it runs.
class AudioManagerGlue : public AudioFixture {
protected:
    // Returns void because ASSERT_FALSE and FAIL leave just this function; after a failure here
    // the calling test still goes on to its own checks.
    void runFixture(const std::string& name) {
        const std::string source = testing_support::TempDir::read(std::filesystem::path(KS_FIXTURES) / "audio" / name);
        ASSERT_FALSE(source.empty()) << "no fixture " << name;
        try {
            // The leading @ makes Lua treat the chunk name as a file name in messages and
            // tracebacks.
            env.run(source, "@" + name);
        } catch (const lua::Error& error) {
            FAIL() << error.what() << "\n" << error.traceback();
        }
    }
    lua::Env env;
};

TEST_F(AudioManagerGlue, EveryMemberWorksFromLua) {
    KSFramework::ScriptApi::RegisterAll(env);
    runFixture("audiomanager.lua");
    EXPECT_EQ(console.count("[error]"), 0u);
    // The two sizes are added, so how the plays divide between pool and mutex list is left open.
    EXPECT_EQ(KSFramework::AudioManager::state().audioPool->Count() + KSFramework::AudioManager::state()._playingMutexAudios->size(),
              3u) << "three pooled plays: blip0, given and the click the script loaded";
    EXPECT_FALSE(KSFramework::AudioManager::state().speechAudio->isPlaying());
}

}  // namespace
