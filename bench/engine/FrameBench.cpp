// FrameBench — one engine frame over 10,000 scene objects, each with one
// updating component, against a plain loop making the same 10,000 virtual
// update() calls on the same components.  Counter "ratio" = frame time /
// plain loop time: what the frame loop costs on top of the calls themselves
// (target: at most 3).
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kObjects = 10'000;

class Ticker : public engine::Component {
public:
    long ticks = 0;
    // Public here so that the baseline loop can make the call itself.
    void update() override { ++ticks; }
};

void FrameOverUpdatingObjects(benchmark::State& state) {
    engine::Engine engine;
    engine.setFixedDeltaTime(1.0);  // no fixed steps: the frame is the update pass
    std::vector<engine::Component*> components;
    for (int i = 0; i < kObjects; ++i) components.push_back(engine.createObject("ticker")->addComponent<Ticker>());
    engine.step(0.0);  // starts every component
    benchmark::DoNotOptimize(components.data());

    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, plainTime{};
    auto timed = [](auto&& work) {
        const auto start = Clock::now();
        work();
        benchmark::ClobberMemory();
        return Clock::now() - start;
    };
    auto frame = [&] { engine.step(1.0 / 30); };
    // A real virtual dispatch each (CMakeLists.txt switches off the guessed
    // inline copy the compiler would otherwise put in its place).
    auto plain = [&] {
        for (engine::Component* component : components) static_cast<Ticker*>(component)->update();
    };
    // Each pass warms the caches for the next, so the two take turns going first.
    bool engineFirst = true;
    for (auto _ : state) {
        if (engineFirst) {
            engineTime += timed(frame);
            plainTime += timed(plain);
        } else {
            plainTime += timed(plain);
            engineTime += timed(frame);
        }
        engineFirst = !engineFirst;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_us_per_frame"] = std::chrono::duration<double, std::micro>(engineTime).count() / frames;
    state.counters["plain_us_per_loop"] = std::chrono::duration<double, std::micro>(plainTime).count() / frames;
    state.counters["ratio"] = std::chrono::duration<double>(engineTime).count() /
                              std::chrono::duration<double>(plainTime).count();
}
BENCHMARK(FrameOverUpdatingObjects)->Unit(benchmark::kMicrosecond);

}  // namespace

