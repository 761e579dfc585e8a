// Util — Lua leak snapshots, collection and asset unloading with timings.
#include "util/Util.h"

#include "base/Console.h"
#include "base/Log.h"
#include "platform/engine/BundleRegistry.h"
#include "platform/lua/Env.h"
#include "platform/lua/LeakChecker.h"

#include <malloc.h>

#include <chrono>
#include <stdexcept>

namespace KSFramework {
namespace {

// Records the memory use and potential leak count of the Lua environment at two moments, reports
// what the second snapshot adds to the first, and times a full collection and an asset unload.
// Both snapshots sit in the shared state, so the start and current checks must have run before the
// comparison, which leaves them in place for another one. The leak checks throw without a live
// environment, while the collection merely skips its Lua part.
lua::Env* environment() {
    const std::function<lua::Env*()>& scriptEnvironment = Util::state().ScriptEnvironment;
    return scriptEnvironment ? scriptEnvironment() : nullptr;
}

void takeSnapshot(const char* member, const char* label, std::optional<lua::MemorySnapshot>& into) {
    // The environment is checked before the assignment, so a throw here keeps the earlier
    // snapshot, while success overwrites it.
    into = lua::LeakChecker(Util::RequireScriptEnvironment(member)).snapshot();
    base::Console::log(std::string(label) + ".Memroy = " + std::to_string(into->memory) + label +
                         ".PotentialLeakCount = " + std::to_string(into->potentialLeakCount()));
}

// Runs `work` and logs "<what>! use <milliseconds> ms".
template <class Work>
void timed(const char* what, Work work) {
    // A steady clock keeps wall-clock changes out of the result; if the work throws, no timing is
    // logged.
    const auto start = std::chrono::steady_clock::now();
    work();
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    base::Console::log(std::string(what) + "! use " + LogArg(elapsed).text() + " ms");
}

}  // namespace

lua::Env& Util::RequireScriptEnvironment(const char* member) {
    lua::Env* env = environment();
    if (!env || env->disposed()) throw std::runtime_error(std::string(member) + ": there is no Lua environment");
    return *env;
}

void Util::GetStartMemoryLeakCheck() { takeSnapshot("GetStartMemoryLeakCheck", "lastData", state().lastData); }

void Util::GetCurrentMemoryLeakCheck() {
    takeSnapshot("GetCurrentMemoryLeakCheck", "CurrentData", state().CurrentData);
}

void Util::GetConpareMemoryLeakCheck() {
    const State& snapshots = state();
    if (!snapshots.lastData || !snapshots.CurrentData)
        throw std::runtime_error(
            "GetConpareMemoryLeakCheck: take both snapshots first (GetStartMemoryLeakCheck, then "
            "GetCurrentMemoryLeakCheck)");
    lua::Env& env = Util::RequireScriptEnvironment("GetConpareMemoryLeakCheck");
    const lua::MemorySnapshot added = lua::LeakChecker::newSince(*snapshots.lastData, *snapshots.CurrentData);
    base::Console::warning(lua::LeakChecker(env).report(added, added.potentialLeakCount()));
}

void Util::MonoGc() {
    timed("MonoGc", [] {
        // Lua collects first so that the trim below can hand the freed blocks back to the system.
        if (lua::Env* env = environment(); env && !env->disposed()) lua_gc(env->state(), LUA_GCCOLLECT, 0);
        malloc_trim(0);
    });
}

void Util::ResourcesUnloadUnusedAssets() {
    timed("ResourcesUnloadUnusedAssets", [] { engine::BundleRegistry::unloadUnusedAssets(); });
}

}  // namespace KSFramework
