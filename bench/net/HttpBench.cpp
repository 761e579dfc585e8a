// HttpBench — the engine's HTTP client under load, against a loopback server
// started here.
//
// BM_JsonPosts: 1,000 small JSON posts through NetworkManager::PostJson with
// 16 in flight, frames run as fast as possible, against the same posts made
// by a plain libcurl multi loop in the same run: 16 easy handles, each
// re-added for its next post at once, waiting in curl_multi_poll only when
// there is nothing to start.
// rate_ratio = our posts per second / the baseline's (target: at least 0.8).
//
// BM_FrameTimeWhileDownloading: the main thread's frame time while 16 large
// downloads run, paced at 30 frames a second, against idle frames of the
// same engine.  extra_ms = busy frame - idle frame (target: under 1 ms).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include "platform/engine/Engine.h"
#include "platform/engine/HttpRequest.h"
#include "net/NetworkManager.h"

namespace {

using Clock = std::chrono::steady_clock;
using KSFramework::NetworkManager;

constexpr int kPosts = 1000;
constexpr int kInFlight = 16;
const std::string kJson = R"({"event":"tap","value":1})";
constexpr std::size_t kDownloadBytes = std::size_t{16} << 20;
constexpr int kDownloads = 16;

class Server {
public:
    Server() {
        // One thread per keep-alive connection, so no client waits for a
        // free worker.
        http_.new_task_queue = [] { return new httplib::ThreadPool(2 * kInFlight + 4); };
        http_.set_keep_alive_max_count(100000);
        http_.set_tcp_nodelay(true);
        http_.Post("/event", [](const httplib::Request&, httplib::Response& r) { r.set_content("{}", "application/json"); });
        const std::string big(kDownloadBytes, 'z');
        http_.Get("/big", [big](const httplib::Request&, httplib::Response& r) { r.set_content(big, "text/plain"); });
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
    httplib::Server http_;
    std::thread thread_;
    int port_ = 0;
};

// Our path: each callback starts the next post until all are sent.
double ourPostsPerSecond(engine::Engine& engine, NetworkManager& manager, const std::string& url) {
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
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (failed) throw std::runtime_error(std::to_string(failed) + " posts failed");
    return kPosts / seconds;
}

CURL* plainPost(const std::string& url, curl_slist* headers) {
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, kJson.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(kJson.size()));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, +[](char*, std::size_t size, std::size_t count, void*) {
        return size * count;
    });
    return easy;
}

// The baseline: the same posts from a plain multi loop.
double baselinePostsPerSecond(const std::string& url) {
    CURLM* multi = curl_multi_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json;charset=utf-8");
    headers = curl_slist_append(headers, "Expect:");
    int started = 0;
    int finished = 0;
    const auto start = Clock::now();
    for (; started < kInFlight; ++started) curl_multi_add_handle(multi, plainPost(url, headers));
    bool added = true;
    while (finished < kPosts) {
        // Posts added in the last pass start at once; only then wait.
        if (!added) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        added = false;
        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            if (message->data.result != CURLE_OK) throw std::runtime_error("a baseline post failed");
            curl_multi_remove_handle(multi, easy);
            ++finished;
            if (started < kPosts) {
                // The same easy handle again: the cheapest way to the next post.
                ++started;
                curl_multi_add_handle(multi, easy);
                added = true;
            } else {
                curl_easy_cleanup(easy);
            }
        }
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    curl_slist_free_all(headers);
    curl_multi_cleanup(multi);
    return kPosts / seconds;
}

void BM_JsonPosts(benchmark::State& state) {
    Server server;
    const std::string url = server.url("/event");
    engine::Engine engine;
    auto* manager = engine.createObject("Network")->addComponent<NetworkManager>();
    double ours = 0;
    double baseline = 0;
    std::int64_t rounds = 0;
    // The two paths take turns, so that both run under the same conditions.
    for (auto _ : state) {
        ours += ourPostsPerSecond(engine, *manager, url);
        baseline += baselinePostsPerSecond(url);
        ++rounds;
    }
    state.counters["ours_per_s"] = ours / rounds;
    state.counters["baseline_per_s"] = baseline / rounds;
    state.counters["rate_ratio"] = ours / baseline;
}
BENCHMARK(BM_JsonPosts)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

class Host : public engine::Component {};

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

