// VideoPlayerController — the controls and the frame hand-over.
#include "ui/VideoPlayerController.h"

#include "platform/engine/SceneObject.h"

namespace KSFramework {
namespace {

// Plays a list of clips on one panel. At start the player and image are found on the same scene
// object, and update then hands the player's target texture to the image. Previous and next first
// move currentClipIndex and then call showClip, which indexes the list with it unchecked. The
// label names what the next press does: kPause after play, kPlay after pause.
constexpr const char* kPlay = "播放";
constexpr const char* kPause = "暂停";

}  // namespace

void VideoPlayerController::start() {
    videoPlayer = sceneObject()->getComponent<engine::VideoPlayer>();
    rawImage = sceneObject()->getComponent<engine::ImageDisplay>();
    currentClipIndex = 0;
}

void VideoPlayerController::update() {
    engine::VideoPlayer* player = videoPlayer.get();
    // Until the player has a texture, the image keeps what it showed before.
    if (!player || !player->texture()) return;
    if (engine::ImageDisplay* display = rawImage.get()) display->texture = player->targetTexture();
}

void VideoPlayerController::setLabel(const char* text) {
    if (engine::TextLabel* label = text_PlayOrPause.get()) label->text = text;
}

void VideoPlayerController::OnPlayOrPauseVideo() {
    engine::VideoPlayer* player = videoPlayer.get();
    if (!player) return;
    if (player->isPlaying()) {
        player->pause();
        setLabel(kPlay);
    } else {
        player->play();
        setLabel(kPause);
    }
}

void VideoPlayerController::showClip() {
    if (engine::VideoPlayer* player = videoPlayer.get())
        player->setClip(videoClips[static_cast<std::size_t>(currentClipIndex)]);
    setLabel(kPause);
}

void VideoPlayerController::OnPreVideo() {
    if (videoClips.empty()) return;
    // Wraps backwards: with 3 clips, index 0 gives -1 and so becomes 2.
    currentClipIndex = currentClipIndex - 1 < 0 ? static_cast<int>(videoClips.size()) - 1 : currentClipIndex - 1;
    showClip();
}

void VideoPlayerController::OnNextVideo() {
    // With no clips the modulo below would divide by zero.
    if (videoClips.empty()) return;
    currentClipIndex = (currentClipIndex + 1) % static_cast<int>(videoClips.size());
    showClip();
}

}  // namespace KSFramework
