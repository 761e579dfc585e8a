// HttpClient — the client's thread: takes handed-over transfers into the
// multi handle, moves them, and marks the finished ones done.
#include "platform/engine/HttpClient.h"

#include <mutex>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

namespace engine {

HttpTransfer::HttpTransfer() : easy(curl_easy_init()) {
    if (!easy) throw std::runtime_error("the HTTP client could not make a request (curl_easy_init failed)");
}

// The easy handle goes before the form and the header list, because it still refers to both until
// it is cleaned up. Dropping the body first gives its bytes back to the world's count, so an
// abandoned transfer holds no share of the bound.
HttpTransfer::~HttpTransfer() {
    dropBody();
    curl_easy_cleanup(easy);
    curl_mime_free(mime);
    curl_slist_free_all(headers);
}

// Swapping with an empty buffer frees the memory, which clear() would keep. Zeroing
// countedInFlight makes a second call subtract nothing, and the counter is null until the request
// is started.
void HttpTransfer::dropBody() noexcept {
    base::Bytes().swap(body);
    if (bodiesInFlight) bodiesInFlight->fetch_sub(countedInFlight, std::memory_order_relaxed);
    countedInFlight = 0;
}

namespace {

// The mutex guards stopping_, starts_ and cancels_. active_ needs no lock: only the thread touches
// it, and the destructor does so after the join.
class Worker {
public:
    Worker() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        if (!multi_) throw std::runtime_error("the HTTP client could not be set up (curl_multi_init failed)");
        // Started last, since run() uses multi_ at once.
        thread_ = std::thread([this] { run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // Without the wake-up the thread could sleep out its poll before it sees stopping_.
        curl_multi_wakeup(multi_);
        thread_.join();
        // Handles leave the multi handle before active_ lets go of the transfers, whose
        // destructors may clean them up.
        for (auto& [easy, transfer] : active_) curl_multi_remove_handle(multi_, easy);
        active_.clear();
        curl_multi_cleanup(multi_);
    }

    void start(std::shared_ptr<HttpTransfer> transfer) {
        {
            std::lock_guard lock(mutex_);
            starts_.push_back(std::move(transfer));
        }
        curl_multi_wakeup(multi_);
    }
    void cancel(const std::shared_ptr<HttpTransfer>& transfer) {
        {
            std::lock_guard lock(mutex_);
            cancels_.push_back(transfer);
        }
        curl_multi_wakeup(multi_);
    }

private:
    void run() {
        for (;;) {
            if (!takeRequests()) return;
            int running = 0;
            curl_multi_perform(multi_, &running);
            finishDone();
            // Sleeps until a socket is ready, a wake-up arrives or 1000 ms pass.
            curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
        }
    }

    // Adds new transfers and drops cancelled ones; false once stopping.
    bool takeRequests() {
        std::vector<std::shared_ptr<HttpTransfer>> starts;
        std::vector<std::shared_ptr<HttpTransfer>> cancels;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return false;
            // Swapped out so that the curl calls below run without the lock.
            starts.swap(starts_);
            cancels.swap(cancels_);
        }
        for (auto& transfer : starts) {
            if (const CURLMcode code = curl_multi_add_handle(multi_, transfer->easy); code != CURLM_OK) {
                // A transfer that cannot be added is marked done with an error, or its routine
                // would wait forever.
                transfer->result = CURLE_FAILED_INIT;
                transfer->done.store(true, std::memory_order_release);
                continue;
            }
            active_[transfer->easy] = std::move(transfer);
        }
        // Runs after the starts, so a transfer started and cancelled in the same round is added
        // and then removed. One that already finished is no longer in active_ and is skipped. The
        // cancels list keeps the easy handle alive past the erase.
        for (const auto& transfer : cancels)
            if (active_.erase(transfer->easy)) curl_multi_remove_handle(multi_, transfer->easy);
        return true;
    }

    void finishDone() {
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            // Copied now, because removing the handle below invalidates the message.
            const CURLcode result = message->data.result;
            const auto found = active_.find(easy);
            if (found == active_.end()) continue;
            std::shared_ptr<HttpTransfer> transfer = std::move(found->second);
            active_.erase(found);
            curl_multi_remove_handle(multi_, easy);
            transfer->result = result;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &transfer->responseCode);
            // The release store comes last: whoever sees done with an acquire load also sees the
            // result, the response code and the body.
            transfer->done.store(true, std::memory_order_release);
        }
    }

    CURLM* multi_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    bool stopping_ = false;
    std::vector<std::shared_ptr<HttpTransfer>> starts_;
    std::vector<std::shared_ptr<HttpTransfer>> cancels_;
    std::unordered_map<CURL*, std::shared_ptr<HttpTransfer>> active_;  // the thread's own
};

Worker& worker() {
    // Made by the first call, from whichever thread, and destroyed at process exit.
    static Worker shared;
    return shared;
}

}  // namespace

void HttpClient::start(std::shared_ptr<HttpTransfer> transfer) { worker().start(std::move(transfer)); }

void HttpClient::cancel(const std::shared_ptr<HttpTransfer>& transfer) { worker().cancel(transfer); }

}  // namespace engine
