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
//                      one of 2,000 objects, content scaler, relations),
//                      against a plain loop over 200 tween records moving
//                      the same objects by the same interpolation.
//                      Target: ratio <= 3.
//   ScreenshotPng      a 1080 x 1920 screenshot of a stage (panels, rings,
//                      text on a gradient background, /0, or a flat one,
//                      /1) encoded as PNG, against libdeflate's zlib stream
//                      of the same pixels at level 6.  Targets: ratio <= 1.5
//                      and size_ratio (PNG bytes / zlib bytes) <= 1.1.
#include <benchmark/benchmark.h>
#include <libdeflate.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Texture2D.h"
#include "platform/lua/Env.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ObjectFactory.h"
#include "platform/ui/Package.h"
#include "platform/ui/Painter.h"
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

// A full-screen vertical gradient, as game backgrounds often are.
std::shared_ptr<engine::Texture2D> gradient(int width, int height) {
    base::Bytes rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
            p[0] = static_cast<std::uint8_t>(20 + y * 60 / height);
            p[1] = static_cast<std::uint8_t>(40 + y * 120 / height);
            p[2] = static_cast<std::uint8_t>(90 + x * 100 / width);
            p[3] = 255;
        }
    return std::make_shared<engine::Texture2D>("background", width, height, std::move(rgba));
}

// The stage a game shows: a background (a gradient or flat), a column of
// panels with a ring and a line of text each.
void buildScreen(ui::Root& root, bool flat) {
    if (flat) {
        auto background = std::make_shared<ui::Graph>();
        background->setSize(root.width, root.height);
        background->fillColor = ui::Color{24, 28, 40, 255};
        root.addChild(background);
    } else {
        auto background = std::make_shared<ui::Loader>();
        background->setSize(root.width, root.height);
        background->onExternalLoadSuccess(std::make_shared<ui::Texture>(gradient(270, 480)));
        root.addChild(background);
    }
    for (int i = 0; i < 12; ++i) {
        auto panel = std::make_shared<ui::Graph>();
        panel->setXY(60, 100 + i * 145.0f), panel->setSize(root.width - 120, 120);
        panel->fillColor = ui::Color{static_cast<std::uint8_t>(30 + i * 15), 60, 120, 200};
        root.addChild(panel);
        auto ring = std::make_shared<ui::Graph>();
        ring->shape = ui::Graph::Shape::Ellipse;
        ring->setXY(80, 110 + i * 145.0f), ring->setSize(100, 100);
        ring->fillColor = ui::Color{240, 200, static_cast<std::uint8_t>(i * 20), 255};
        root.addChild(ring);
        auto title = std::make_shared<ui::TextField>();
        title->setXY(200, 130 + i * 145.0f), title->setSize(root.width - 300, 60);
        title->fontSize = 40;
        title->color = ui::Color{255, 255, 255, 255};
        title->setText("Level " + std::to_string(i + 1) + "  score " + std::to_string(1000 * (i + 3)));
        root.addChild(title);
    }
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void ScreenshotPng(benchmark::State& state) {
    engine::Engine engine;
    engine.settings().screenWidth = 1080;
    engine.settings().screenHeight = 1920;
    ui::Stage::instantiate();
    buildScreen(ui::Stage::instance().root(), state.range(0) == 1);
    const ui::Canvas canvas = ui::Painter::render(ui::Stage::instance().root());
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(6));
    base::Bytes zlib(libdeflate_zlib_compress_bound(compressor.get(), canvas.rgba.size()));
    std::size_t pngSize = 0, zlibSize = 0;
    auto png = [&] { pngSize = engine::image_codec::encodePng(canvas.width, canvas.height, canvas.rgba).size(); };
    auto plain = [&] {
        zlibSize = libdeflate_zlib_compress(compressor.get(), canvas.rgba.data(), canvas.rgba.size(), zlib.data(),
                                            zlib.size());
    };
    compare(state, "png_us", png, "zlib_us", plain);
    state.counters["size_ratio"] = static_cast<double>(pngSize) / static_cast<double>(zlibSize);
    ui::Stage::dispose();
}
BENCHMARK(ScreenshotPng)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

