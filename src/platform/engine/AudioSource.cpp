// AudioSource — playback state and the per-block mixing of one clip.
#include "platform/engine/AudioSource.h"

#include "platform/engine/AudioMixer.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Plays one clip into the mixer's stereo blocks. awake registers the source with the mixer, play
// sets the frame at which sound begins, and mixInto adds each block's share through a plain or a
// resampling loop, stopping the source when the clip ends. cursor_ is the position in the clip as
// 32.32 fixed point, whole frames above and the fraction below, so 1.5 frames is 3 << 31. play
// starts nothing before awake has set mixer_.
constexpr int FractionBits = 32;
constexpr std::uint64_t OneFrame = std::uint64_t{1} << FractionBits;

}  // namespace

// A destroyed clip reads as null even while clip_ still keeps its memory.
AudioClip* AudioSource::clip() const noexcept { return clip_ && !clip_->destroyed() ? clip_.get() : nullptr; }

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // cursor_ counts frames of the old clip, so it must not carry over to another. Setting the
    // same clip again lets playback go on.
    if (clip != clip_) stop();
    clip_ = std::move(clip);
}

float AudioSource::clampedVolume(float volume) noexcept {
    // NaN needs its own test: every comparison with it is false, so std::clamp would return it
    // unchanged.
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::setVolume(float volume) noexcept { volume_ = clampedVolume(volume); }

void AudioSource::play(std::uint64_t delay) {
    stop();
    if (!clip() || !mixer_) return;
    playing_ = true;
    // The delay is in mixer frames: 22,050 is half a second.
    startFrame_ = mixer_->position() + delay;
}

void AudioSource::stop() noexcept {
    playing_ = false;
    cursor_ = 0;
}

double AudioSource::time() const noexcept {
    const AudioClip* current = clip();
    if (!playing_ || !current) return 0.0;
    // Divides by the clip's own rate, not the mixer's: 22,050 frames into a 44,100 Hz clip is 0.5
    // seconds.
    return static_cast<double>(cursor_) / static_cast<double>(OneFrame) / current->frequency();
}

std::shared_ptr<Component> AudioSource::clone() const {
    auto copy = std::make_shared<AudioSource>(*this);
    copy->playing_ = false;
    copy->cursor_ = 0;
    // The copy is not on the mixer's list until its own awake puts it there.
    copy->mixer_ = nullptr;
    return copy;
}

void AudioSource::awake() {
    mixer_ = &engine().audioMixer();
    mixer_->add(*this);
}

void AudioSource::onDestroy() {
    // The mixer keeps plain pointers, so the source has to leave its list before it goes away.
    if (mixer_) mixer_->remove(*this);
    mixer_ = nullptr;
    stop();
}

void AudioSource::mixInto(float* out, std::size_t frames, std::uint64_t firstFrame) noexcept {
    if (!playing_) return;
    const AudioClip* current = clip();
    // An empty clip must not reach the loops below: when looping, mixSameRate would never advance
    // and mixResampled would take a remainder by zero.
    if (!current || current->samples() == 0) {
        stop();
        return;
    }
    if (startFrame_ >= firstFrame + frames) return;
    // Sound starts on the exact frame, not at a block edge: a start at 1500 in a block from 1024
    // leaves the first 476 frames untouched.
    const std::size_t skipped = startFrame_ > firstFrame ? static_cast<std::size_t>(startFrame_ - firstFrame) : 0;
    // A muted source is still mixed, at zero gain, so that its cursor advances and it ends on
    // time.
    const float gain = mute_ ? 0.0f : volume_;
    const bool more = current->frequency() == AudioMixer::SampleRate
                          ? mixSameRate(out + skipped * AudioMixer::Channels, frames - skipped, gain)
                          : mixResampled(out + skipped * AudioMixer::Channels, frames - skipped, gain);
    if (!more) stop();
}

// The clip's frames as they stand, for clips at the mixer's rate: the common
// case, kept free of interpolation.
bool AudioSource::mixSameRate(float* out, std::size_t frames, float gain) noexcept {
    const float* data = clip_->data().data();
    const auto channels = static_cast<std::size_t>(clip_->channels());
    const std::size_t length = clip_->samples();
    // A mono clip feeds both sides from its one channel; of more than two channels, only the first
    // two are heard.
    const std::size_t second = channels > 1 ? 1 : 0;
    std::size_t at = static_cast<std::size_t>(cursor_ >> FractionBits);
    std::size_t done = 0;
    while (done < frames) {
        // Each run stops at the end of the block or of the clip, whichever is nearer. A looping
        // clip of 1000 frames at frame 900 fills a block of 1024 with runs of 100 and 924.
        const std::size_t run = std::min(frames - done, length - at);
        const float* from = data + at * channels;
        float* to = out + done * AudioMixer::Channels;
        for (std::size_t i = 0; i < run; ++i) {
            to[2 * i] += gain * from[i * channels];
            to[2 * i + 1] += gain * from[i * channels + second];
        }
        done += run;
        at += run;
        if (at == length) {
            // cursor_ is not stored on this path, because mixInto answers false with stop, which
            // resets it.
            if (!loop_) return false;
            at = 0;
        }
    }
    cursor_ = static_cast<std::uint64_t>(at) << FractionBits;
    return true;
}

// Other rates: linear interpolation between neighbouring frames, the step
// being the clip's rate over the mixer's in 32.32 fixed point.
bool AudioSource::mixResampled(float* out, std::size_t frames, float gain) noexcept {
    const float* data = clip_->data().data();
    const auto channels = static_cast<std::size_t>(clip_->channels());
    const std::uint64_t length = clip_->samples();
    const std::size_t second = channels > 1 ? 1 : 0;
    // A 22,050 Hz clip gives 1 << 31, half a clip frame per output frame. Shifting before the
    // division keeps the fraction.
    const std::uint64_t step =
        (static_cast<std::uint64_t>(clip_->frequency()) << FractionBits) / AudioMixer::SampleRate;
    const std::uint64_t end = length << FractionBits;
    for (std::size_t i = 0; i < frames; ++i) {
        const std::uint64_t at = cursor_ >> FractionBits;
        // The last frame leads into the first when the clip loops, and is held otherwise.
        const std::uint64_t next = at + 1 < length ? at + 1 : loop_ ? 0 : at;
        const float fraction = static_cast<float>(cursor_ & (OneFrame - 1)) / static_cast<float>(OneFrame);
        const float* a = data + at * channels;
        const float* b = data + next * channels;
        out[2 * i] += gain * (a[0] + (b[0] - a[0]) * fraction);
        out[2 * i + 1] += gain * (a[second] + (b[second] - a[second]) * fraction);
        cursor_ += step;
        if (cursor_ >= end) {
            if (!loop_) return false;
            // The remainder keeps the overshoot, so looping does not shift the timing: in a clip
            // of 100 frames, 100.5 becomes 0.5. It also brings cursor_ back below end when one
            // step spans more than the whole clip.
            cursor_ %= end;
        }
    }
    return true;
}

}  // namespace engine
