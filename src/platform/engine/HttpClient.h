// HttpClient — the engine's one libcurl multi handle, which every HTTP
// request shares.  The main thread never waits on it: pump() moves every
// transfer as far as its sockets allow without blocking, and is called from
// the requests' stepped routines, at most once per frame however many
// requests run, so transfers progress between frames.  Main thread only.
#pragma once

#include <curl/curl.h>

namespace engine {

class HttpRequest;

class HttpClient {
public:
    HttpClient() = delete;

    // Starts the request's transfer; its completion reaches
    // HttpRequest::finish from a later pump().
    static void add(HttpRequest& request, CURL* easy);
    // Takes a transfer out (finished or abandoned); unknown ones are ignored.
    static void remove(CURL* easy);
    // Drives every transfer once per engine frame (on every call when no
    // engine runs) and finishes those that completed.
    static void pump();
};

}  // namespace engine
