// AudioRoutineHostTest — where the audio manager's routines run: on the
// game component once the game has been entered (it hands itself over),
// and on the manager itself during the hot-update phase before it exists
// and after it is destroyed; a pooled source whose wait ends with the game
// component is returned all the same.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "BootFixture.h"
#include "audio/AudioManager.h"

using KSFramework::AudioManager;

namespace {

class AudioRoutineHostTest : public BootFixture {
protected:
    void SetUp() override {
        BootFixture::SetUp();
        manager = engine.createObject("AudioManager")->addComponent<AudioManager>();
    }
    static std::shared_ptr<engine::AudioClip> blip() {
        return std::make_shared<engine::AudioClip>("blip", 44'100, 1, std::vector<float>(4'410, 0.25f));
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(0.05);
    }

    AudioManager* manager = nullptr;
};

TEST_F(AudioRoutineHostTest, BeforeTheGameThePooledReturnRunsOnTheManager) {
    boot();
    ASSERT_EQ(KSFramework::KSGame::state().Instance.get(), nullptr);
    manager->PlayAudioClip("blip", blip(), 1000, false);
    run(3);
    EXPECT_TRUE(AudioManager::state()._playingMutexAudios->empty());
    EXPECT_EQ(AudioManager::state().audioPool->Count(), 1u);
}

TEST_F(AudioRoutineHostTest, InTheGameTheWaitRunsOnTheGameComponentAndItsEndReturnsTheSource) {
    boot();
    main->GotoGame();
    KSFramework::KSGame* game = KSFramework::KSGame::state().Instance.get();
    ASSERT_NE(game, nullptr);
    manager->PlayAudioClip("blip", blip(), 1000, false);
    run(1);
    EXPECT_EQ(AudioManager::state()._playingMutexAudios->count("blip"), 1u) << "still waiting";
    engine.destroy(game);
    engine.step(0.0);
    EXPECT_TRUE(AudioManager::state()._playingMutexAudios->empty()) << "the name can play again after a restart";
    EXPECT_EQ(AudioManager::state().audioPool->Count(), 1u);
    manager->PlayAudioClip("blip", blip(), 1000, false);
    EXPECT_EQ(AudioManager::state()._playingMutexAudios->count("blip"), 1u);
    run(3);
    EXPECT_TRUE(AudioManager::state()._playingMutexAudios->empty()) << "the wait ran on the manager after the game component";
}

}  // namespace
