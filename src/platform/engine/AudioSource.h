// AudioSource — a component that plays one audio clip into the engine's
// mixer: clip, loop, volume, mute, a start that may wait a number of
// samples of the mixer's 44,100 Hz clock, stop, and where playback is.
//
// A source is playing from play() until stop(), until a clip that does not
// loop has been mixed to its end, or until its clip is destroyed (its
// bundle unloaded with its objects); it counts as playing during its
// delayed start too.  Playing a playing source restarts it from the start.
// Volume and mute apply to what is mixed from then on; a muted source
// keeps its place and contributes silence.  Main thread only.
#pragma once

#include "platform/engine/AudioClip.h"
#include "platform/engine/Component.h"

#include <cstdint>
#include <memory>

namespace engine {

class AudioMixer;

class AudioSource : public Component {
public:
    // Null when none is set, or when the clip has been destroyed.
    AudioClip* clip() const noexcept;
    // A different clip stops playback: the position belongs to the old one.
    void setClip(std::shared_ptr<AudioClip> clip);
    bool loop() const noexcept { return loop_; }
    void setLoop(bool loop) noexcept { loop_ = loop; }
    float volume() const noexcept { return volume_; }
    // Clamped (clampedVolume).
    void setVolume(float volume) noexcept;
    // 0..1, NaN counting as 0.
    static float clampedVolume(float volume) noexcept;
    bool mute() const noexcept { return mute_; }
    void setMute(bool mute) noexcept { mute_ = mute; }

    // Starts the clip from its beginning once the mixer has mixed `delay`
    // more samples at 44,100 Hz (0: from the frame being mixed next).
    // Without a clip, or once destroyed, nothing plays.
    void play(std::uint64_t delay = 0);
    void stop() noexcept;
    bool isPlaying() const noexcept { return playing_; }
    // Seconds into the clip; 0 while stopped or waiting to start.
    double time() const noexcept;

    std::shared_ptr<Component> clone() const override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    friend class AudioMixer;

    // Adds this source's next `frames` stereo frames, which start at mixer
    // frame `firstFrame`, into `out` (interleaved left, right).
    void mixInto(float* out, std::size_t frames, std::uint64_t firstFrame) noexcept;
    // Mixes up to `frames` frames of the clip into `out`; false when a clip
    // without loop ended on the way.
    bool mixSameRate(float* out, std::size_t frames, float gain) noexcept;
    bool mixResampled(float* out, std::size_t frames, float gain) noexcept;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    bool mute_ = false;
    bool playing_ = false;
    float volume_ = 1.0f;
    std::uint64_t startFrame_ = 0;  // mixer frame of the clip's first sample
    // Place in the clip in 1/2^32 frames, so that resampling steps add up
    // without drift.
    std::uint64_t cursor_ = 0;
    AudioMixer* mixer_ = nullptr;
};

}  // namespace engine
