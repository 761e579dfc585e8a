// AudioMixer — the engine's headless sound output: a 44,100 Hz stereo
// timeline that the frame loop advances to the game time of each new frame,
// mixing every playing AudioSource into it block by block.  What is mixed
// goes to the output, when one is set (a WAV file, a test's capture), as
// interleaved float frames in -1..1 (left, right); without one it is mixed
// all the same, so that sources end when their clips end.  Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

class AudioSource;

class AudioMixer {
public:
    static constexpr int SampleRate = 44'100;
    static constexpr int Channels = 2;

    using Output = std::function<void(std::span<const float> frames)>;

    // Receives every block mixed from now on; an empty function removes it.
    void setOutput(Output output) { output_ = std::move(output); }

    // Frames mixed so far: the timeline's "now".  A source played now
    // starts at this frame (plus its delay).
    std::uint64_t position() const noexcept { return position_; }
    // Mixes up to the frame nearest `ticks` of game time (Clock ticks);
    // earlier times do nothing.
    void advanceTo(std::int64_t ticks);

    void add(AudioSource& source);
    void remove(AudioSource& source) noexcept;

private:
    static constexpr std::size_t BlockFrames = 1024;

    void mixBlock(std::size_t frames);

    std::vector<AudioSource*> sources_;
    std::vector<float> block_ = std::vector<float>(BlockFrames * Channels);
    std::uint64_t position_ = 0;
    Output output_;
};

}  // namespace engine
