// VideoPlayerControllerTest — the panel's controls over three clips and
// the frame hand-over to the image display.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/SharedBytes.h"
#include "support/Mp4File.h"
#include "ui/VideoPlayerController.h"

namespace {

using KSFramework::VideoPlayerController;

// Puts the player, the image display, the label and the controller on one scene object and works
// the panel's button handlers directly. The label is assigned by hand, while the controller finds
// the player itself. Time moves only through engine.step, so frames appear when a test steps the
// engine.
class VideoPlayerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject* object = engine.createObject("VideoPanel");
        player = object->addComponent<engine::VideoPlayer>();
        display = object->addComponent<engine::ImageDisplay>();
        label = object->addComponent<engine::TextLabel>();
        panel = object->addComponent<VideoPlayerController>();
        panel->text_PlayOrPause = label;
        // The middle clip is a movie of ten frames; the others have none.
        const std::string movie = testing_support::mp4WithFrames(10);
        // Only "b" gets real movie bytes; the three bytes of the others hold no frames. The name
        // is compared as a std::string because comparing two char pointers would compare
        // addresses.
        for (const char* name : {"a", "b", "c"})
            panel->videoClips.push_back(std::make_shared<engine::VideoClip>(
                name, 1.0, engine::SharedBytes(name == std::string("b") ? base::Bytes(movie.begin(), movie.end())
                                                                          : base::Bytes{1, 2, 3})));
        engine.step(0.01);  // starts the panel
    }
    engine::Engine engine;
    engine::VideoPlayer* player = nullptr;
    engine::ImageDisplay* display = nullptr;
    engine::TextLabel* label = nullptr;
    VideoPlayerController* panel = nullptr;
};

// With three clips, going back from index 0 gives 2, and going forward from 2 gives 0.
TEST_F(VideoPlayerControllerTest, PreviousAndNextWrapAroundTheList) {
    EXPECT_EQ(panel->videoPlayer.get(), player);
    EXPECT_EQ(panel->currentClipIndex, 0);
    panel->OnPreVideo();
    EXPECT_EQ(panel->currentClipIndex, 2);
    EXPECT_EQ(player->clip(), panel->videoClips[2]);
    EXPECT_EQ(label->text, "暂停");
    panel->OnNextVideo();
    EXPECT_EQ(panel->currentClipIndex, 0);
    EXPECT_EQ(player->clip(), panel->videoClips[0]);
    EXPECT_FALSE(player->isPlaying()) << "choosing a clip does not start it";
}

// While the clip plays the label offers 暂停 (pause); once paused it offers 播放 (play).
TEST_F(VideoPlayerControllerTest, PlayOrPauseNamesTheNextAction) {
    panel->OnNextVideo();
    panel->OnPlayOrPauseVideo();
    EXPECT_TRUE(player->isPlaying());
    EXPECT_EQ(label->text, "暂停");
    panel->OnPlayOrPauseVideo();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(label->text, "播放");
}

// Handing over the target before a frame exists would show an empty picture, so the display must
// stay untouched until then.
TEST_F(VideoPlayerControllerTest, TheDisplayGetsTheTargetOnlyOnceAFrameIsShown) {
    panel->OnPreVideo();  // clip c: no frames
    panel->OnPlayOrPauseVideo();
    engine.step(0.1);
    ASSERT_TRUE(player->isPlaying());
    EXPECT_EQ(display->texture, nullptr) << "a clip without frames leaves the display untouched";
    // Index 2 becomes 1, and the new clip goes on playing without another press.
    panel->OnPreVideo();  // clip b, still playing
    engine.step(0.1);
    engine.step(0.1);
    // A frame index of 0 or more means that a frame has been shown, which is the condition for the
    // hand-over.
    EXPECT_GE(player->frame(), 0);
    EXPECT_EQ(display->texture, player->targetTexture());
    panel->videoClips.clear();
    panel->OnNextVideo();
    panel->OnPreVideo();
    // Index 1 is left over from clip b; with an empty list there is nothing to wrap around.
    EXPECT_EQ(panel->currentClipIndex, 1) << "no clips: navigation does nothing";
}

}  // namespace
