// HttpClient — the shared multi handle and its once-a-frame pump.
#include "platform/engine/HttpClient.h"

#include "platform/engine/Engine.h"
#include "platform/engine/HttpRequest.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

struct Multi {
    CURLM* handle = nullptr;
    std::unordered_map<CURL*, HttpRequest*> requests;
    std::uint64_t pumpedFrame = std::numeric_limits<std::uint64_t>::max();

    Multi() {
        static std::once_flag global;
        std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        handle = curl_multi_init();
        if (!handle) throw std::runtime_error("the HTTP client could not be set up (curl_multi_init failed)");
    }
    ~Multi() { curl_multi_cleanup(handle); }
};

Multi& multi() {
    static Multi shared;
    return shared;
}

}  // namespace

void HttpClient::add(HttpRequest& request, CURL* easy) {
    Multi& m = multi();
    if (const CURLMcode code = curl_multi_add_handle(m.handle, easy); code != CURLM_OK)
        throw std::runtime_error(std::string("the HTTP request could not be started: ") + curl_multi_strerror(code));
    m.requests[easy] = &request;
}

void HttpClient::remove(CURL* easy) {
    Multi& m = multi();
    if (m.requests.erase(easy)) curl_multi_remove_handle(m.handle, easy);
}

void HttpClient::pump() {
    Multi& m = multi();
    if (Engine::hasCurrent()) {
        const std::uint64_t frame = Engine::current().frameCount();
        if (frame == m.pumpedFrame) return;
        m.pumpedFrame = frame;
    }
    int running = 0;
    curl_multi_perform(m.handle, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(m.handle, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        const auto found = m.requests.find(message->easy_handle);
        if (found == m.requests.end()) continue;
        HttpRequest* request = found->second;
        const CURLcode result = message->data.result;
        remove(message->easy_handle);
        request->finish(result);
    }
}

}  // namespace engine
