// VideoPlayerTest — a clip's frame count from its movie's video track, and
// the player stepping through frames on the virtual clock.
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SharedBytes.h"
#include "platform/engine/VideoPlayer.h"
#include "support/Mp4File.h"

namespace {

std::string movie(std::uint32_t frames) { return testing_support::mp4WithFrames(frames); }
// The length in seconds is passed in separately from the movie's bytes, so a test can pair any
// duration with any number of frames.
std::shared_ptr<engine::VideoClip> clip(const std::string& name, double length, const std::string& file) {
    return std::make_shared<engine::VideoClip>(name, length, engine::SharedBytes(base::Bytes(file.begin(), file.end())));
}

TEST(VideoClipFrames, ComeFromTheVideoTracksSampleTable) {
    EXPECT_EQ(clip("a", 1, movie(30))->frameCount(), 30u);
    // Bytes that are no movie give a count of zero, not an exception.
    EXPECT_EQ(clip("c", 1, "not a movie")->frameCount(), 0u);
    std::string cut = movie(30);
    cut.resize(cut.size() - 6);
    EXPECT_EQ(clip("d", 1, cut)->frameCount(), 0u) << "a cut-off table reads as no frames";
}

TEST(VideoPlayerFrames, FollowTheVirtualClockAndStopAtTheEnd) {
    engine::Engine engine;
    auto* player = engine.createObject("video")->addComponent<engine::VideoPlayer>();
    // Ten frames over one second, so each frame lasts 0.1 seconds.
    player->setClip(clip("intro", 1.0, movie(10)));
    engine.step(0.05);
    EXPECT_EQ(player->texture(), nullptr) << "not playing: no frame";
    player->play();
    engine.step(0.05);
    EXPECT_EQ(player->frame(), 0);
    ASSERT_NE(player->texture(), nullptr);
    // The playing time is now 0.05 + 0.25 = 0.30, which falls on frame 3; frames 1 and 2 are
    // skipped.
    engine.step(0.25);
    EXPECT_EQ(player->frame(), 3);
    player->pause();
    engine.step(0.5);
    EXPECT_EQ(player->frame(), 3);
    player->play();
    // Far past the end: the frame stays at the last one, 10 - 1 = 9, the time at the clip's
    // length, and playing stops.
    engine.step(5);
    EXPECT_EQ(player->frame(), 9);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->time(), 1.0);
    // Frames 0, 3 and 9 were shown; skipped frames do not count.
    EXPECT_EQ(player->framesShown(), 3u);
}

}  // namespace
