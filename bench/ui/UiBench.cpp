// UiBench — the toolkit against plain C++ doing the same work, each pair
// timed in turns within one run; counter "ratio" = toolkit time / plain
// time.
//
//   WindowFromPackage  a window of 200 components (each a component with a
//                      text child and a Lua peer whose "ctor" runs) built
//                      from its package description, against the same tree
//                      built by direct calls, peers and "ctor" calls
//                      included; both disposed after each build.
//   StageFrame         one frame of the stage, as its driver runs it each
//                      engine frame (timers, 200 running tweens each moving
//                      one of 2,000 objects, content scaler), against a
//                      plain loop over 200 tween records moving the same
//                      objects by the same interpolation.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "platform/ui/Glue.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Tweens.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCells = 200;
constexpr int kObjects = 2'000;
constexpr int kTweens = 200;

template <class Work>
Clock::duration timed(Work&& work) {
    const auto start = Clock::now();
    work();
    benchmark::ClobberMemory();
    return Clock::now() - start;
}

// Runs the two in turns (each warms the caches for the other) and reports
// their times and ratio.
template <class Ours, class Plain>
void compare(benchmark::State& state, const char* oursName, Ours&& ours, const char* plainName, Plain&& plain) {
    Clock::duration oursTime{}, plainTime{};
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            oursTime += timed(ours);
            plainTime += timed(plain);
        } else {
            plainTime += timed(plain);
            oursTime += timed(ours);
        }
        oursFirst = !oursFirst;
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters[oursName] = std::chrono::duration<double, std::micro>(oursTime).count() / runs;
    state.counters[plainName] = std::chrono::duration<double, std::micro>(plainTime).count() / runs;
    state.counters["ratio"] =
        std::chrono::duration<double>(oursTime).count() / std::chrono::duration<double>(plainTime).count();
}

std::string bigWindowDescription() {
    std::string description =
        "<package name=\"Bench\"><component name=\"Cell\" width=\"100\" height=\"20\">"
        "<text name=\"_title\" width=\"100\" height=\"20\" text=\"cell\"/></component>"
        "<component name=\"Big\" width=\"750\" height=\"1334\">";
    for (int i = 0; i < kCells; ++i)
        description += "<component name=\"cell" + std::to_string(i) + "\" src=\"Cell\" y=\"" + std::to_string(i * 5) + "\"/>";
    return description + "</component></package>";
}

void WindowFromPackage(benchmark::State& state) {
    engine::Engine engine;
    lua::Env lua;
    ui::RegisterGlue(lua);
    // Each cell gets a peer table of its own, as an extension's "Extend" gives.
    const lua::Function makePeer =
        lua.run("built = 0; return function() return { ctor = function(c) built = built + 1 end } end", "peer")
            .front()
            .asFunction();
    auto peer = [&] { return makePeer.call().front().asTable(); };
    ui::Package::addPackage(bigWindowDescription(), {});
    ui::ObjectFactory::setPackageItemExtension("ui://Bench/Cell", [&] {
        auto cell = std::make_shared<ui::Component>();
        cell->SetLuaPeer(peer());
        return cell;
    });
    auto fromPackage = [&] {
        auto window = ui::Package::createObject("Bench", "Big");
        benchmark::DoNotOptimize(window.get());
        window->dispose();
    };
    auto direct = [&] {
        auto window = std::make_shared<ui::Component>();
        window->setName("Big");
        window->setSize(750, 1334);
        for (int i = 0; i < kCells; ++i) {
            auto cell = std::make_shared<ui::Component>();
            cell->setName("cell" + std::to_string(i));
            cell->setSize(100, 20);
            auto title = std::make_shared<ui::TextField>();
            title->setName("_title");
            title->setSize(100, 20);
            title->setText("cell");
            cell->addChild(std::move(title));
            cell->SetLuaPeer(peer());
            cell->CallLua("ctor", {lua::Value(cell.get())});
            cell->y = static_cast<float>(i * 5);
            window->addChild(std::move(cell));
        }
        benchmark::DoNotOptimize(window.get());
        window->dispose();
    };
    compare(state, "package_us", fromPackage, "direct_us", direct);
    ui::ObjectFactory::clear();
    ui::Package::removeAllPackages();
}
BENCHMARK(WindowFromPackage)->Unit(benchmark::kMicrosecond);

void StageFrame(benchmark::State& state) {
    engine::Engine engine;
    ui::Stage::instantiate();
    auto content = std::make_shared<ui::Component>();
    std::vector<ui::Object*> objects;
    for (int i = 0; i < kObjects; ++i) {
        auto object = std::make_shared<ui::Object>();
        objects.push_back(object.get());
        content->addChild(std::move(object));
    }
    ui::Stage::instance().root().addChild(content);
    // Tweens that never end within the run, on every tenth object.
    constexpr float kDuration = 1e9f;
    for (int i = 0; i < kTweens; ++i) {
        ui::Object* target = objects[static_cast<std::size_t>(i * (kObjects / kTweens))];
        ui::Tweens::to(0, 1000, kDuration)->onUpdate([target](float value) { target->x = value; });
    }
    // The same tweens as plain records: each its own time, range and target.
    struct PlainTween {
        ui::Object* target;
        float from, to, duration;
        double elapsed;
    };
    std::vector<PlainTween> plainTweens;
    for (int i = 0; i < kTweens; ++i)
        plainTweens.push_back({objects[static_cast<std::size_t>(i * (kObjects / kTweens))], 0, 1000, kDuration, 0});
    ui::Stage& stage = ui::Stage::instance();
    auto frame = [&] { stage.update(1.0 / 30); };
    auto plain = [&] {
        for (PlainTween& tween : plainTweens) {
            tween.elapsed += 1.0 / 30;
            const double progress = tween.elapsed >= tween.duration ? 1.0 : tween.elapsed / tween.duration;
            tween.target->x = static_cast<float>(tween.from + (tween.to - tween.from) * progress);
        }
    };
    compare(state, "stage_us_per_frame", frame, "plain_us_per_loop", plain);
    ui::Tweens::clean();
    ui::Stage::dispose();
}
BENCHMARK(StageFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

