// BehaviourFrameBench — one engine frame over 10,000 LuaBehaviours whose
// "Update" is empty, against a loop of lua_pcall over the same 10,000
// (function, instance table) pairs, both timed in the same iteration.
//
//   FrameVsRawPcall    ratio = frame time / raw loop time  (target <= 1.15)
#include <benchmark/benchmark.h>

#include <lua.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "base/World.h"
#include "platform/engine/Engine.h"
#include "script/LuaBehaviour.h"
#include "script/LuaModule.h"
#include "support/TempDir.h"

using Clock = std::chrono::steady_clock;

namespace {

namespace fs = std::filesystem;

constexpr int kBehaviours = 10000;

// Every instance table shares the module's empty "Update" through its metatable.
constexpr const char* kScript = R"lua(
local Empty = {}
Empty.__index = Empty
function Empty.New() return setmetatable({}, Empty) end
function Empty:Update() end
return Empty
)lua";

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A game directory holding the script, as the editor reads it, for the
// lifetime of the benchmark; the working directory points at it meanwhile.
class ScriptDirectory {
public:
    ScriptDirectory() : previous_(fs::current_path()) {
        root_.write("Product/Lua/emptyupdate.lua", kScript);
        fs::current_path(root_.path());
    }
    ~ScriptDirectory() { fs::current_path(previous_); }
    ScriptDirectory(const ScriptDirectory&) = delete;
    ScriptDirectory& operator=(const ScriptDirectory&) = delete;

private:
    fs::path previous_;
    testing_support::TempDir root_;
};

// The raw path: registry references to the same function and to one new
// instance table per behaviour, called as the glue calls them.
std::vector<int> rawPairs(lua_State* L) {
    lua_getglobal(L, "require");
    lua_pushliteral(L, "emptyupdate");
    lua_call(L, 1, 1);
    std::vector<int> refs;
    for (int i = 0; i < kBehaviours; ++i) {
        lua_getfield(L, -1, "New");
        lua_call(L, 0, 1);
        lua_getfield(L, -1, "Update");
        refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
        refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    }
    lua_pop(L, 1);
    return refs;
}

void rawLoop(lua_State* L, const std::vector<int>& refs) {
    for (std::size_t i = 0; i < refs.size(); i += 2) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, refs[i]);
        lua_rawgeti(L, LUA_REGISTRYINDEX, refs[i + 1]);
        if (lua_pcall(L, 1, 0, 0) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
    }
}

void FrameVsRawPcall(benchmark::State& state) {
    // A client of its own: every run starts from an empty environment.
    base::World world;
    base::WorldScope scope(world);
    ScriptDirectory directory;
    engine::Engine engine;
    engine.settings().platform = engine::Platform::MacEditor;
    for (int i = 0; i < kBehaviours; ++i)
        KSFramework::LuaBehaviour::AddLuaComponent(engine.createObject("behaviour"), "emptyupdate");
    engine.setFixedDeltaTime(1.0);  // no fixed steps: the frame is the update and late-update passes
    engine.step(0.0);               // starts every behaviour

    lua_State* L = KSFramework::LuaModule::Instance().luaEnv()->state();
    const std::vector<int> refs = rawPairs(L);

    auto timed = [](auto&& work) {
        const auto start = Clock::now();
        work();
        return Clock::now() - start;
    };
    auto frame = [&] { engine.step(1.0 / 30); };
    auto raw = [&] { rawLoop(L, refs); };
    // Each pass warms the caches for the next, so the two take turns going first.
    Clock::duration frameTime{}, rawTime{};
    bool frameFirst = true;
    for (auto _ : state) {
        if (frameFirst) {
            frameTime += timed(frame);
            rawTime += timed(raw);
        } else {
            rawTime += timed(raw);
            frameTime += timed(frame);
        }
        frameFirst = !frameFirst;
    }
    state.counters["ratio"] = seconds(frameTime) / seconds(rawTime);
    state.SetItemsProcessed(state.iterations() * kBehaviours);
    for (int ref : refs) luaL_unref(L, LUA_REGISTRYINDEX, ref);
}
BENCHMARK(FrameVsRawPcall)->Unit(benchmark::kMicrosecond);

}  // namespace

