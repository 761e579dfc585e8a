// AudioMixBench — the mixer playing 32 looping stereo clips for ten seconds
// of sound, against a plain loop that sums the same decoded samples with the
// same gains into the same 1024-frame blocks.  Counters: "ratio" = mixer
// time / plain loop time; "realtime_fraction" = the mixer's time for one
// second of sound as a fraction of a second.
#include "platform/engine/AudioClip.h"
#include "platform/engine/AudioMixer.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSources = 32;
constexpr int kSeconds = 10;
constexpr std::size_t kBlock = 1024;
constexpr int kRate = engine::AudioMixer::SampleRate;

std::shared_ptr<engine::AudioClip> clipNumber(int n) {
    // Clips of different lengths, so that their loops wrap at different places.
    const int frames = kRate + 997 * n;
    std::vector<float> data(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i) {
        data[2 * i] = 0.1f * static_cast<float>(std::sin(0.01 * (n + 1) * i));
        data[2 * i + 1] = 0.1f * static_cast<float>(std::cos(0.013 * (n + 1) * i));
    }
    return std::make_shared<engine::AudioClip>("clip", kRate, 2, std::move(data));
}

void MixThirtyTwoSources(benchmark::State& state) {
    engine::Engine engine;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    std::vector<float> gains;
    for (int n = 0; n < kSources; ++n) {
        clips.push_back(clipNumber(n));
        gains.push_back(0.5f + 0.01f * n);
        auto* source = engine.createObject("source")->addComponent<engine::AudioSource>();
        source->setClip(clips.back());
        source->setLoop(true);
        source->setVolume(gains.back());
        source->play();
    }
    float sink = 0;
    engine.audioMixer().setOutput([&sink](std::span<const float> block) { sink += block[block.size() / 2]; });

    // The same work by hand: zero a block, add every clip's frames times its
    // gain (wrapping at the clip's end), hand the block on.
    std::vector<float> block(kBlock * 2);
    std::vector<std::size_t> cursors(kSources, 0);
    auto plain = [&] {
        for (std::size_t done = 0; done < static_cast<std::size_t>(kSeconds) * kRate; done += kBlock) {
            std::fill(block.begin(), block.end(), 0.0f);
            for (int n = 0; n < kSources; ++n) {
                const std::vector<float>& data = clips[n]->data();
                const std::size_t length = data.size() / 2;
                const float gain = gains[n];
                std::size_t at = cursors[n];
                // In runs up to the clip's end, so that the sum itself is one contiguous loop.
                for (std::size_t i = 0; i < kBlock;) {
                    const std::size_t run = std::min(kBlock - i, length - at);
                    float* __restrict to = block.data() + 2 * i;
                    const float* __restrict from = data.data() + 2 * at;
                    for (std::size_t k = 0; k < run; ++k) {
                        to[2 * k] += gain * from[2 * k];
                        to[2 * k + 1] += gain * from[2 * k + 1];
                    }
                    i += run;
                    at += run;
                    if (at == length) at = 0;
                }
                cursors[n] = at;
            }
            sink += block[kBlock];
        }
    };

    using Clock = std::chrono::steady_clock;
    Clock::duration mixerTime{}, plainTime{};
    std::int64_t ticks = 0;
    auto timed = [](auto&& work) {
        const auto start = Clock::now();
        work();
        benchmark::ClobberMemory();
        return Clock::now() - start;
    };
    auto mixer = [&] {
        ticks += kSeconds * engine::Clock::TicksPerSecond;
        engine.audioMixer().advanceTo(ticks);
    };
    bool mixerFirst = true;
    for (auto _ : state) {
        if (mixerFirst) {
            mixerTime += timed(mixer);
            plainTime += timed(plain);
        } else {
            plainTime += timed(plain);
            mixerTime += timed(mixer);
        }
        mixerFirst = !mixerFirst;
    }
    benchmark::DoNotOptimize(sink);
    const double runs = static_cast<double>(state.iterations());
    state.counters["mixer_ms_per_10s"] = std::chrono::duration<double, std::milli>(mixerTime).count() / runs;
    state.counters["plain_ms_per_10s"] = std::chrono::duration<double, std::milli>(plainTime).count() / runs;
    state.counters["ratio"] = std::chrono::duration<double>(mixerTime).count() /
                              std::chrono::duration<double>(plainTime).count();
    state.counters["realtime_fraction"] = std::chrono::duration<double>(mixerTime).count() / runs / kSeconds;
}
BENCHMARK(MixThirtyTwoSources)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

