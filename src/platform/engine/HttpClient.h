// HttpClient — the process's one libcurl multi handle and the thread that
// moves its transfers, shared by every client world.  A request is set up on
// the thread of the world that makes it and handed over whole; from then on
// only the client's thread touches it, until it marks it done.  The thread
// knows no world: the done mark is how an outcome gets back, read by the
// routine of the request on its own world's thread.  So no world waits on
// the network and a frame costs the same however many bytes are arriving:
// transfers progress between frames, and the requests' stepped routines only
// look at the done mark once a frame.  The thread starts with the first
// request and ends with the process.
#pragma once

#include "base/Bytes.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include <curl/curl.h>

namespace engine {

// One transfer: its request and, once `done`, its outcome.  Before the
// hand-over and after `done` it belongs to the thread of the world that made
// it; in between to the client's thread.
struct HttpTransfer {
    HttpTransfer();
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    base::Bytes requestBody;
    std::size_t maxBody = 0;
    // The body bytes all transfers of the world that made this one hold
    // while they arrive, their bound, and this transfer's part of them.
    std::shared_ptr<std::atomic<std::size_t>> bodiesInFlight;
    std::size_t maxBodiesInFlight = 0;
    std::size_t countedInFlight = 0;
    // Drops the body and its part of bodiesInFlight.
    void dropBody() noexcept;

    bool bodyTooLarge = false;
    bool bodiesInFlightFull = false;
    std::string statusLine;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    base::Bytes body;
    CURLcode result = CURLE_OK;
    long responseCode = 0;
    std::atomic<bool> done = false;
};

class HttpClient {
public:
    HttpClient() = delete;

    // Hands the transfer over; it is marked done when it ends.
    static void start(std::shared_ptr<HttpTransfer> transfer);
    // Gives up a transfer that is no longer wanted; it is not marked done.
    static void cancel(const std::shared_ptr<HttpTransfer>& transfer);
};

}  // namespace engine
