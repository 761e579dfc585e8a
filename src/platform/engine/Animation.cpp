// Animation — clip playback on the engine clock.
#include "platform/engine/Animation.h"

#include "platform/engine/Engine.h"

namespace engine {

// Keeps clips by name and plays one at a time. Both forms of play() go through begin(), which
// restarts the clock and shows the first pose; update() then advances the clock and samples until
// a Once clip reaches its length. Playback shares ownership of its clip, so removing or replacing
// the name does not end it.
void Animation::addClip(std::shared_ptr<AnimationClip> added, const std::string& name) {
    if (added) clips_[name] = std::move(added);
}

std::shared_ptr<AnimationClip> Animation::getClip(const std::string& name) const {
    const auto found = clips_.find(name);
    return found == clips_.end() ? nullptr : found->second;
}

bool Animation::play() {
    if (!clip) return false;
    // The default clip need not be in clips_; isPlaying(name) then answers to the clip's own name.
    begin(clip, clip->name());
    return true;
}

bool Animation::play(const std::string& name) {
    std::shared_ptr<AnimationClip> found = getClip(name);
    if (!found) return false;
    begin(std::move(found), name);
    return true;
}

bool Animation::isPlaying(const std::string& name) const { return playing_ && playingName_ == name; }

void Animation::begin(std::shared_ptr<AnimationClip> played, std::string name) {
    playing_ = std::move(played);
    playingName_ = std::move(name);
    time_ = 0.0f;
    if (sceneObject()) playing_->sampleAnimation(*sceneObject(), 0.0f);
}

void Animation::start() {
    if (playAutomatically) play();
}

void Animation::update() {
    if (!playing_) return;
    time_ += static_cast<float>(engine().deltaTime());
    std::shared_ptr<AnimationClip> played = playing_;
    played->sampleAnimation(*sceneObject(), time_);
    // Checked after sampling, so the last pose is set before playback stops.
    if (played->wrapMode == WrapMode::Once && time_ >= played->length()) stop();
}

}  // namespace engine
