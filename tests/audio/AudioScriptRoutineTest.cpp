// AudioScriptRoutineTest — the manager's routines as scripts start them on
// it: one that fails ends alone, logged, and the others go on.
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "audio/EngineAudio.h"
#include "platform/lua/Env.h"
#include "script/ComponentGlue.h"
#include "script/EngineScene.h"

namespace {

using KSFramework::AudioManager;

// Adds a Lua environment to the running audio engine, with the glue that lets scripts reach the
// manager, and one clip set as the global `voice`.
class AudioScriptRoutineTest : public AudioFixture {
protected:
    // The base set-up has to come first: clip() needs the bundle, the manifest and the in-app
    // paths it prepares.
    void SetUp() override {
        AudioFixture::SetUp();
        KSFramework::RegisterEngineSceneGlue(env);
        KSFramework::RegisterComponentGlue(env);
        KSFramework::RegisterEngineAudioGlue(env);
        AudioManager::RegisterGlue(env);
        // The fixture holds the shared pointer for the whole test, because the script global is
        // set from a raw pointer.
        voice = clip("voice");
        env.globals().set("voice", lua::Value(voice.get()));
    }
    // Returns a chunk's first result, or an empty Value when it returns nothing, as the long
    // script below does.
    lua::Value eval(const std::string& code) {
        const lua::Results results = env.run(code, "test");
        return results.empty() ? lua::Value() : results.front();
    }

    lua::Env env;
    std::shared_ptr<engine::AudioClip> voice;
};

TEST_F(AudioScriptRoutineTest, AFailingRoutineEndsAloneWhileTheOthersGoOn) {
    // `failing`, `waiting` and `pooled` are globals so that later chunks can read them. The
    // failing routine is started first: if its error reached the script, the two starts after it
    // would not happen.
    eval(R"(
        local audio = KSFramework.AudioManager.getInstance()
        audio:PlaySpeech(voice)
        failing = audio:StartCoroutine(audio:LoadSound('nothing', nil, false, 1, false, 0, false))
        waiting = audio:StartCoroutine(audio:DelaySpeech())
        pooled = audio:StartCoroutine(audio:LoadSound('click', nil, false, 0.5, false, 0, false))
    )");
    // No frame has run yet, so the missing clip ended the routine inside StartCoroutine itself.
    EXPECT_TRUE(eval("return failing.finished").asBoolean());
    const auto failures = console.matching("no audio clip \"nothing\"");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures.front().severity, base::Severity::Error);
    EXPECT_NE(failures.front().text.find("Routine of KSFramework::AudioManager failed"), std::string::npos)
        << failures.front().text;

    EXPECT_TRUE(eval("return waiting.running").asBoolean());
    ASSERT_EQ(AudioManager::state()._playingMutexAudios->count("click"), 1u) << "the pooled clip plays";
    // 1.1 s passes both the 1 s voice clip and the 0.2 s click.
    run(1.1);
    EXPECT_TRUE(eval("return waiting.finished").asBoolean());
    EXPECT_EQ(manager->MusicVolume(), 1.0f) << "the speech wait raised the music again";
    EXPECT_TRUE(AudioManager::state()._playingMutexAudios->empty()) << "the click's source went back";
    EXPECT_EQ(AudioManager::state().audioPool->Count(), 1u);
    // Just one message mentions a failure, so the other routines ended without one.
    EXPECT_EQ(console.count("failed"), 1u);
}

}  // namespace
