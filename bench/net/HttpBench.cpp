// HttpBench — the engine's HTTP client under load, against a loopback server
// started here.  Each comparison times our path and a plain libcurl one in
// the same round against the same server, taking turns at going first.
// Counter "ratio" = our time / the baseline's (lower is better).
//
// BM_Download: one 50 MiB GET until a script holds the request's `bytes`,
// frames run as fast as possible, against one libcurl easy handle (kept, so
// its connection is reused as ours is) writing into a buffer reserved from
// Content-Length.  Target: ratio at most 1.5.
//
// BM_JsonPosts: 1,000 small JSON posts through NetworkManager::PostJson with
// 16 in flight, frames run as fast as possible, against the same posts made
// by a plain libcurl multi loop: 16 easy handles kept for every round, each
// re-added for its next post at once, waiting in curl_multi_poll only when
// there is nothing to start.  Target: ratio at most 1.25.
//
// BM_FrameTimeWhileDownloading: the main thread's frame time while 16 large
// downloads run, paced at 30 frames a second, against idle frames of the
// same engine.  extra_ms = busy frame - idle frame (target: under 1 ms).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>
#include <lua.hpp>

#include "base/Bytes.h"
#include "boot/ScriptApi.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/HttpRequest.h"
#include "platform/lua/Env.h"
#include "platform/lua/Stack.h"
#include "platform/lua/StackGuard.h"
#include "script/LuaModule.h"

namespace {

using Clock = std::chrono::steady_clock;
using KSFramework::NetworkManager;

constexpr int kPosts = 1000;
constexpr int kInFlight = 16;
const std::string kJson = R"({"event":"tap","value":1})";
constexpr std::size_t kDownloadBytes = std::size_t{16} << 20;
constexpr int kDownloads = 16;
constexpr std::size_t kLargeBytes = std::size_t{50} << 20;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs `ours` and `baseline` once each, in the order `oursFirst` says, and
// adds each one's time to its total.
template <class Ours, class Baseline>
void takeTurns(bool oursFirst, Ours ours, Baseline baseline, double& oursTotal, double& baselineTotal) {
    if (oursFirst) {
        oursTotal += ours();
        baselineTotal += baseline();
    } else {
        baselineTotal += baseline();
        oursTotal += ours();
    }
}

class Server {
public:
    Server() : large_(kLargeBytes, 'y') {
        // One thread per keep-alive connection, so no client waits for a
        // free worker.
        http_.new_task_queue = [] { return new httplib::ThreadPool(2 * kInFlight + 4); };
        http_.set_keep_alive_max_count(100000);
        http_.set_tcp_nodelay(true);
        http_.Post("/event", [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
        const std::string big(kDownloadBytes, 'z');
        http_.Get("/big", [big](const httplib::Request&, httplib::Response& r) { r.set_content(big, "text/plain"); });
        // Served from one buffer without a copy per request, so that the
        // server's share of either side's time stays small.
        http_.Get("/large", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content_provider(large_.size(), "application/octet-stream",
                                   [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                       return sink.write(large_.data() + offset, std::min<std::size_t>(length, 1 << 20));
                                   });
        });
        port_ = http_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { http_.listen_after_bind(); });
        while (!http_.is_running()) std::this_thread::yield();
    }
    ~Server() {
        http_.stop();
        thread_.join();
    }
    std::string url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    const std::string large_;
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

class Host : public engine::Component {};

// Our path: a GET run by a routine of the host, then a script reads
// `bytes`.  Seconds until the script holds them; the share after the
// request was done is added to `scriptSeconds`.
double ourDownload(engine::Engine& engine, Host& host, lua_State* L, const std::string& url, double& scriptSeconds) {
    lua::StackGuard guard(L);
    lua_getglobal(L, "Hold");
    const auto start = Clock::now();
    auto request = engine::HttpRequest::get(url);
    host.startRoutine(engine::HttpRequest::send(request));
    while (!request->isDone()) { engine.step(0); std::this_thread::sleep_for(std::chrono::microseconds(200)); }
    const auto received = Clock::now();
    lua::Stack<std::shared_ptr<engine::HttpRequest>>::push(L, request);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) throw std::runtime_error(lua_tostring(L, -1));
    const double spent = seconds(Clock::now() - start);
    scriptSeconds += seconds(Clock::now() - received);
    const lua_Integer held = lua_tointeger(L, -1);
    lua_pop(L, 1);
    if (request->isNetworkError() || held != static_cast<lua_Integer>(kLargeBytes))
        throw std::runtime_error("our download failed: " + request->error());
    // Freed outside the timing, as the baseline's buffer is.
    lua_getglobal(L, "Drop");
    lua_call(L, 0, 0);
    request.reset();
    lua_gc(L, LUA_GCCOLLECT, 0);
    return spent;
}

// The baseline: one easy handle, kept across rounds.
class PlainDownload {
public:
    explicit PlainDownload(const std::string& url) : easy_(curl_easy_init()) {
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &PlainDownload::onBody);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    }
    ~PlainDownload() { curl_easy_cleanup(easy_); }
    PlainDownload(const PlainDownload&) = delete;
    PlainDownload& operator=(const PlainDownload&) = delete;

    double run() {
        const auto start = Clock::now();
        body_ = {};
        const CURLcode result = curl_easy_perform(easy_);
        const double spent = seconds(Clock::now() - start);
        if (result != CURLE_OK || body_.size() != kLargeBytes) throw std::runtime_error("the baseline download failed");
        body_ = {};
        return spent;
    }

private:
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self) {
        auto& download = *static_cast<PlainDownload*>(self);
        if (download.body_.empty()) {
            curl_off_t announced = -1;
            curl_easy_getinfo(download.easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            if (announced > 0) download.body_.reserve(static_cast<std::size_t>(announced));
        }
        download.body_.insert(download.body_.end(), data, data + size * count);
        return size * count;
    }

    CURL* easy_;
    base::Bytes body_;
};

void BM_Download(benchmark::State& state) {
    Server server;
    const std::string url = server.url("/large");
    engine::Engine engine;
    auto* host = engine.createObject("Host")->addComponent<Host>();
    KSFramework::LuaModule::state().ScriptClasses = &KSFramework::ScriptApi::RegisterAll;
    lua::Env& env = *KSFramework::LuaModule::Instance().luaEnv();
    env.run(R"(
        local held
        function Hold(request) held = request.bytes; return #held end
        function Drop() held = nil end
    )",
            "bench holder");
    PlainDownload plain(url);
    double script = 0;
    double ours = 0;
    double baseline = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        takeTurns(
            oursFirst, [&] { return ourDownload(engine, *host, env.state(), url, script); }, [&] { return plain.run(); }, ours,
            baseline);
        oursFirst = !oursFirst;
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours * 1000 / rounds;
    state.counters["ours_script_ms"] = script * 1000 / rounds;
    state.counters["baseline_ms"] = baseline * 1000 / rounds;
    state.counters["ratio"] = ours / baseline;
}
BENCHMARK(BM_Download)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// Our path: each callback starts the next post until all are sent.
double ourPosts(engine::Engine& engine, NetworkManager& manager, const std::string& url) {
    int started = 0;
    int finished = 0;
    int failed = 0;
    std::function<void(const std::string&, const std::string&)> next;
    next = [&](const std::string& error, const std::string&) {
        ++finished;
        if (!error.empty()) ++failed;
        if (started < kPosts) {
            ++started;
            manager.PostJson(url, kJson, next);
        }
    };
    const auto start = Clock::now();
    for (; started < kInFlight; ++started) manager.PostJson(url, kJson, next);
    while (finished < kPosts) engine.step(0);
    const double spent = seconds(Clock::now() - start);
    if (failed) throw std::runtime_error(std::to_string(failed) + " posts failed");
    return spent;
}

// The baseline: the same posts from a plain multi loop.  Its handles and
// their connections are kept across rounds, as our client keeps its own.
class PlainPosts {
public:
    explicit PlainPosts(const std::string& url) : multi_(curl_multi_init()) {
        headers_ = curl_slist_append(nullptr, "Content-Type: application/json;charset=utf-8");
        headers_ = curl_slist_append(headers_, "Expect:");
        for (CURL*& easy : easies_) {
            easy = curl_easy_init();
            curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
            curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kJson.c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(kJson.size()));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void*) {
                return size * count;
            });
        }
    }
    ~PlainPosts() {
        for (CURL* easy : easies_) curl_easy_cleanup(easy);
        curl_multi_cleanup(multi_);
        curl_slist_free_all(headers_);
    }
    PlainPosts(const PlainPosts&) = delete;
    PlainPosts& operator=(const PlainPosts&) = delete;

    double run() {
        int started = 0;
        int finished = 0;
        const auto start = Clock::now();
        for (CURL* easy : easies_) {
            curl_multi_add_handle(multi_, easy);
            ++started;
        }
        bool added = true;
        while (finished < kPosts) {
            // Posts added in the last pass start at once; only then wait.
            if (!added) curl_multi_poll(multi_, nullptr, 0, 100, nullptr);
            added = false;
            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                if (message->data.result != CURLE_OK) throw std::runtime_error("a baseline post failed");
                curl_multi_remove_handle(multi_, easy);
                ++finished;
                if (started < kPosts) {
                    // The same easy handle again: the cheapest way to the next post.
                    ++started;
                    curl_multi_add_handle(multi_, easy);
                    added = true;
                }
            }
        }
        return seconds(Clock::now() - start);
    }

private:
    CURLM* multi_;
    curl_slist* headers_ = nullptr;
    CURL* easies_[kInFlight] = {};
};

void BM_JsonPosts(benchmark::State& state) {
    Server server;
    const std::string url = server.url("/event");
    engine::Engine engine;
    auto* manager = engine.createObject("Network")->addComponent<NetworkManager>();
    PlainPosts plain(url);
    // Both sides open their connections before the timed rounds.
    ourPosts(engine, *manager, url);
    plain.run();
    double ours = 0;
    double baseline = 0;
    bool oursFirst = true;
    for (auto _ : state) {
        takeTurns(
            oursFirst, [&] { return ourPosts(engine, *manager, url); }, [&] { return plain.run(); }, ours, baseline);
        oursFirst = !oursFirst;
    }
    state.counters["ours_per_s"] = kPosts * state.iterations() / ours;
    state.counters["baseline_per_s"] = kPosts * state.iterations() / baseline;
    state.counters["ratio"] = ours / baseline;
}
BENCHMARK(BM_JsonPosts)->Iterations(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// The mean time of `frames` frames, each paced to 1/30 s as a real run is.
double meanFrameMs(engine::Engine& engine, int frames) {
    Clock::duration spent{};
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        engine.step(1.0 / 30);
        spent += Clock::now() - start;
        std::this_thread::sleep_until(start + std::chrono::microseconds(33333));
    }
    return std::chrono::duration<double, std::milli>(spent).count() / frames;
}

void BM_FrameTimeWhileDownloading(benchmark::State& state) {
    Server server;
    engine::Engine engine;
    auto* host = engine.createObject("Host")->addComponent<Host>();
    double idle = 0;
    double busy = 0;
    std::int64_t rounds = 0;
    for (auto _ : state) {
        idle += meanFrameMs(engine, 30);
        std::vector<std::shared_ptr<engine::HttpRequest>> downloads;
        for (int i = 0; i < kDownloads; ++i) {
            downloads.push_back(engine::HttpRequest::get(server.url("/big")));
            host->startRoutine(engine::HttpRequest::send(downloads.back()));
        }
        Clock::duration spent{};
        int frames = 0;
        const auto allDone = [&] {
            for (const auto& d : downloads)
                if (!d->isDone()) return false;
            return true;
        };
        while (!allDone()) {
            const auto start = Clock::now();
            engine.step(1.0 / 30);
            spent += Clock::now() - start;
            ++frames;
            std::this_thread::sleep_until(start + std::chrono::microseconds(33333));
        }
        for (const auto& d : downloads)
            if (d->isNetworkError() || d->body().size() != kDownloadBytes) state.SkipWithError("a download failed");
        busy += std::chrono::duration<double, std::milli>(spent).count() / frames;
        state.counters["busy_frames"] = frames;
        ++rounds;
    }
    state.counters["idle_ms"] = idle / rounds;
    state.counters["busy_ms"] = busy / rounds;
    state.counters["extra_ms"] = (busy - idle) / rounds;
}
BENCHMARK(BM_FrameTimeWhileDownloading)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

