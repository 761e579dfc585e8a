// GlueBench — the glue's hottest paths against hand-written lua_CFunctions
// doing the same work, each pair timed in the same iteration (a Lua loop of
// calls) and reported as a ratio counter.
//
//   StaticCallVsCFunction    ratio = glue time / C function time  (target <= 1.25)
//       a static taking two integers and returning one
//   PropertyReadVsCFunction  ratio = glue time / C function time  (target <= 1.05)
//       an instance property read, obj.X, against a tuned hand-written
//       __index over a member table
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <stdexcept>

#include "platform/lua/Class.h"

using Clock = std::chrono::steady_clock;

namespace {

constexpr int kCallsPerLoop = 10000;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

[[gnu::noinline]] int add(int a, int b) { return a + b; }

struct Maths {};

int rawAdd(lua_State* L) {
    const auto a = static_cast<int>(luaL_checkinteger(L, 1));
    const auto b = static_cast<int>(luaL_checkinteger(L, 2));
    lua_pushinteger(L, add(a, b));
    return 1;
}

struct Point : std::enable_shared_from_this<Point> {
    int x = 7;
};

// The hand-written way, tuned and built as the glue is: the metatable's
// __index is a closure over a member table that maps each name to its
// getter, and the userdata holds the object.  Lua calls __index only for a
// userdata with this metatable, so the object needs no type check by name.
struct RawMember {
    int (*get)(lua_State* L, const Point& point);
};

const RawMember kRawX{[](lua_State* L, const Point& point) {
    lua_pushinteger(L, point.x);
    return 1;
}};

int rawPointIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    if (lua_rawget(L, lua_upvalueindex(1)) != LUA_TLIGHTUSERDATA) return 1;
    const auto* member = static_cast<const RawMember*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return member->get(L, **static_cast<Point**>(lua_touserdata(L, 1)));
}

void pushRawPoint(lua_State* L, Point* point) {
    *static_cast<Point**>(lua_newuserdata(L, sizeof(Point*))) = point;
    if (luaL_newmetatable(L, "RawPoint")) {
        lua_newtable(L);
        lua_pushlightuserdata(L, const_cast<RawMember*>(&kRawX));
        lua_setfield(L, -2, "X");
        lua_pushcclosure(L, rawPointIndex, 1);
        lua_setfield(L, -2, "__index");
    }
    lua_setmetatable(L, -2);
}

// Runs `glue` and `raw` (Lua functions of a loop count) in turn each iteration.
void compare(benchmark::State& state, lua::Env& env, const char* glue, const char* raw) {
    const lua::Function ours = env.run(glue, "glue")[0].asFunction();
    const lua::Function theirs = env.run(raw, "raw")[0].asFunction();
    if (!(ours.call({1})[0] == theirs.call({1})[0])) throw std::runtime_error("the two paths disagree");
    Clock::duration glueTime{}, rawTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        benchmark::DoNotOptimize(ours.call({kCallsPerLoop}));
        const auto t1 = Clock::now();
        benchmark::DoNotOptimize(theirs.call({kCallsPerLoop}));
        const auto t2 = Clock::now();
        glueTime += t1 - t0;
        rawTime += t2 - t1;
    }
    state.counters["ratio"] = seconds(glueTime) / seconds(rawTime);
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

void StaticCallVsCFunction(benchmark::State& state) {
    lua::Env env;
    lua::Class<Maths>(env, "Bench.Maths").staticMethod("Add", &add);
    lua_State* L = env.state();
    lua_newtable(L);
    lua_pushcfunction(L, rawAdd);
    lua_setfield(L, -2, "Add");
    lua_setglobal(L, "Raw");
    compare(state, env,
            "return function(n) local f, s = Bench.Maths.Add, 0 for i = 1, n do s = f(i, s) end return s end",
            "return function(n) local f, s = Raw.Add, 0 for i = 1, n do s = f(i, s) end return s end");
}
BENCHMARK(StaticCallVsCFunction);

void PropertyReadVsCFunction(benchmark::State& state) {
    lua::Env env;
    lua::Class<Point>(env, "Bench.Point").field("X", &Point::x);
    auto point = std::make_shared<Point>();
    env.globals().set("glued", lua::Value(point));
    lua_State* L = env.state();
    pushRawPoint(L, point.get());
    lua_setglobal(L, "raw");
    compare(state, env,
            "return function(n) local p, s = glued, 0 for i = 1, n do s = s + p.X end return s end",
            "return function(n) local p, s = raw, 0 for i = 1, n do s = s + p.X end return s end");
}
BENCHMARK(PropertyReadVsCFunction);

}  // namespace

