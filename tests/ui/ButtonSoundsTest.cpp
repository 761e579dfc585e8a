// ButtonSoundsTest — a button's click sounds through the real audio
// manager: the named clip pooled with order 1000, a second click while it
// plays dropped, no named sound when the name is empty, and the package's
// own clip on its persistent source.
#include <gtest/gtest.h>

#include "audio/AudioFixture.h"
#include "platform/engine/AudioSource.h"
#include "platform/ui/Button.h"
#include "ui/ButtonSounds.h"

namespace {

class ButtonSoundsTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        KSFramework::InstallButtonSounds();
        button->_soundName = "click";
    }
    std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>();
};

TEST_F(ButtonSoundsTest, TheNamedSoundIsPooledAndASecondClickWhileItPlaysIsDropped) {
    button->click();
    run(0.05);
    ASSERT_TRUE(KSFramework::AudioManager::state()._playingMutexAudios->contains("click"));
    const engine::Ref<engine::AudioSource> playing = KSFramework::AudioManager::state()._playingMutexAudios->at("click");
    const std::size_t objects = audioObjects();
    button->click();
    run(0.05);
    EXPECT_EQ(audioObjects(), objects) << "the same name while it plays";
    EXPECT_EQ(KSFramework::AudioManager::state()._playingMutexAudios->at("click"), playing);
    EXPECT_GT(rms(0.0, 0.2), 0.1) << "the click is heard";
    run(0.5);
    button->click();
    run(0.05);
    EXPECT_TRUE(KSFramework::AudioManager::state()._playingMutexAudios->contains("click")) << "played again once it ended";
}

TEST_F(ButtonSoundsTest, AnEmptyNamePlaysNothingAndThePackageClipHasItsOwnSource) {
    button->_soundName.clear();
    button->sound = clip("tone");
    button->soundVolumeScale = 0.25f;
    button->click();
    run(0.05);
    EXPECT_TRUE(KSFramework::AudioManager::state()._playingMutexAudios->empty());
    engine::SceneObject* object = engine.find("UI.ClickSound");
    ASSERT_NE(object, nullptr);
    const auto* source = object->getComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
}

}  // namespace
