// VideoPlayerController — a self-contained panel playing a list of video
// clips with play/pause, previous and next controls, built of the engine's
// own interface components on its scene object (video player, image
// display, label and buttons).  The clip list and the buttons' bindings are
// set up on the scene object; scripts do not see it.  With no clips the
// navigation does nothing.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ImageDisplay.h"
#include "platform/engine/PushButton.h"
#include "platform/engine/TextLabel.h"
#include "platform/engine/VideoClip.h"
#include "platform/engine/VideoPlayer.h"

namespace KSFramework {

class VideoPlayerController : public engine::Component {
public:
    std::shared_ptr<engine::Component> clone() const override { return std::make_shared<VideoPlayerController>(*this); }

    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::ImageDisplay> rawImage;
    int currentClipIndex = 0;
    engine::Ref<engine::TextLabel> text_PlayOrPause;
    engine::Ref<engine::PushButton> button_PlayOrPause;
    engine::Ref<engine::PushButton> button_Pre;
    engine::Ref<engine::PushButton> button_Next;
    std::vector<std::shared_ptr<engine::VideoClip>> videoClips;

    void OnPlayOrPauseVideo();
    void OnPreVideo();
    void OnNextVideo();

protected:
    void start() override;
    void update() override;

private:
    void showClip();
    void setLabel(const char* text);
};

}  // namespace KSFramework
