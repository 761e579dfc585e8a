// DispatchBench — messages per second that the network manager's per-frame
// dispatch delivers to an empty Lua "OnSocket", against a plain lua_pcall of
// that same function with the same five arguments in the same run.  The
// messages are queued by the receive path, untimed; taking them off the
// queue and freeing them is timed.
// time_ratio = our time per message / the baseline's (target: at most 1.2).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include "GameServer.h"
#include "WireFormat.h"
#include "base/Bytes.h"
#include "net/ByteBuffer.h"
#include "net/NetworkManager.h"
#include "net/SocketClient.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Env.h"
#include "platform/lua/StackGuard.h"
#include "script/LuaModule.h"

namespace {

using Clock = std::chrono::steady_clock;
using KSFramework::NetworkManager;

constexpr int kBatch = 1000;
const std::string kName = "chat.Message";
const base::Bytes kPayload(32, 0x5A);

// The module the manager binds, with an empty receiver; preloaded, so that
// no loader is involved.
constexpr const char* kModule = R"(
    Network = { OnSocket = function(self, packetId, name, reqId, data) end }
    package.loaded["net/network"] = Network
)";

template <class Done>
void spinUntil(Done done) {
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (!done())
        if (Clock::now() > deadline) throw std::runtime_error("the game server did not answer within 5 s");
}

// One batch of plain protected calls of the receiver at `function` with the
// table at `table`.
void baselineBatch(lua_State* L, int table, int function) {
    for (int i = 0; i < kBatch; ++i) {
        lua_pushvalue(L, function);
        lua_pushvalue(L, table);
        lua_pushinteger(L, 1);
        lua_pushlstring(L, kName.data(), kName.size());
        lua_pushinteger(L, i);
        lua_pushlstring(L, reinterpret_cast<const char*>(kPayload.data()), kPayload.size());
        if (lua_pcall(L, 5, 0, 0) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
    }
}

void BM_Dispatch(benchmark::State& state) {
    engine::Engine engine;
    auto* manager = engine.createObject("Network")->addComponent<NetworkManager>();
    lua::Env& env = *KSFramework::LuaModule::Instance().luaEnv();
    env.run(kModule, "bench module");

    gameserver::GameServer server({});
    manager->ConnectServer("127.0.0.1", server.port());
    spinUntil([&] { return manager->IsConnected() && !NetworkManager::queues().mConnEvents.IsEmpty(); });
    engine.step(1.0 / 30.0);

    lua_State* L = env.state();
    lua::StackGuard guard(L);
    lua_getglobal(L, "Network");
    const int table = lua_gettop(L);
    lua_getfield(L, table, "OnSocket");
    const int function = lua_gettop(L);

    // The two paths take turns, batch by batch, so that both run under the
    // same conditions.
    std::int64_t batches = 0;
    Clock::duration ours{};
    Clock::duration baseline{};
    // The messages arrive as the receive path queues them: one frame each,
    // in socket-sized reads.
    base::Bytes stream;
    for (int i = 0; i < kBatch; ++i) {
        const base::Bytes frame = gameserver::WireFormat::ServerFrame(1, {{i, kName, kPayload}});
        stream.insert(stream.end(), frame.begin(), frame.end());
    }
    for (auto _ : state) {
        state.PauseTiming();
        KSFramework::ByteBuffer receiveBuffer;
        for (std::size_t at = 0; at < stream.size(); at += 8192)
            KSFramework::SocketClient::OnReceive(receiveBuffer, stream.data() + at, std::min<std::size_t>(8192, stream.size() - at));
        state.ResumeTiming();
        auto start = Clock::now();
        engine.step(1.0 / 30.0);
        ours += Clock::now() - start;
        start = Clock::now();
        baselineBatch(L, table, function);
        baseline += Clock::now() - start;
        ++batches;
    }
    lua_pop(L, 2);
    if (!NetworkManager::queues().mEvents.IsEmpty()) state.SkipWithError("the dispatch left messages queued");
    manager->Close();

    const double messages = static_cast<double>(batches) * kBatch;
    const double oursSeconds = std::chrono::duration<double>(ours).count();
    const double baselineSeconds = std::chrono::duration<double>(baseline).count();
    state.counters["ours_per_s"] = messages / oursSeconds;
    state.counters["baseline_per_s"] = messages / baselineSeconds;
    state.counters["time_ratio"] = oursSeconds / baselineSeconds;
    state.SetItemsProcessed(static_cast<std::int64_t>(messages));
}
BENCHMARK(BM_Dispatch)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace

