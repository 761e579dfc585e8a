// AudioMixer — the timeline and the block loop.
#include "platform/engine/AudioMixer.h"

#include "platform/engine/AudioSource.h"
#include "platform/engine/Clock.h"

#include <algorithm>

namespace engine {

void AudioMixer::advanceTo(std::int64_t ticks) {
    if (ticks <= 0) return;
    // To the nearest frame: frame deltas such as 1/30 s are not whole
    // nanoseconds, and thirty of them must still make one second of sound.
    const auto target = static_cast<std::uint64_t>(
        (static_cast<unsigned __int128>(ticks) * SampleRate + Clock::TicksPerSecond / 2) / Clock::TicksPerSecond);
    // Silence that nobody records needs no mixing, however long the frame.
    if (!output_ && std::none_of(sources_.begin(), sources_.end(), [](const AudioSource* s) { return s->isPlaying(); })) {
        position_ = std::max(position_, target);
        return;
    }
    while (position_ < target) mixBlock(static_cast<std::size_t>(std::min<std::uint64_t>(target - position_, BlockFrames)));
}

void AudioMixer::add(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioMixer::remove(AudioSource& source) noexcept { std::erase(sources_, &source); }

void AudioMixer::mixBlock(std::size_t frames) {
    float* out = block_.data();
    std::fill_n(out, frames * Channels, 0.0f);
    for (AudioSource* source : sources_) source->mixInto(out, frames, position_);
    position_ += frames;
    if (output_) output_(std::span<const float>(out, frames * Channels));
}

}  // namespace engine
