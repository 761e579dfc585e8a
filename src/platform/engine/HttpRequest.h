// HttpRequest — one HTTP request of the engine's client: a POST of a
// URL-encoded form, of a multipart form (RFC 7578) or of raw bytes with
// request headers, or a GET into a text buffer or into the texture decoder
// (which also reads "file://" URLs).  Made by one of the factories, given a
// time-out, then run by the stepped routine send(); once it is done the
// results below are read.  Only texture GETs may read local files; every
// other request speaks http or https only, redirects included.  HTTPS checks
// the peer against the system's certificate store.  A response body larger
// than Settings::httpMaxResponseBytes ends the request as a network error,
// and so does the body that would take the bodies of the world's requests
// arriving together past the build setting MaxHttpBodyBytesInFlight.
// Dropping the last reference to a running request abandons its transfer.
// The transfer itself runs on HttpClient's thread; everything here is main
// thread only.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/HttpClient.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Texture2D.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct FormField {
    std::string name;
    std::string value;
};

// One part of a multipart form: a text part when fileName is empty, else a
// file part with that file name and content type.
struct MultipartPart {
    std::string name;
    base::Bytes data;
    std::string fileName;
    std::string contentType;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
public:
    // The body is the fields in order, names and values URL-encoded from UTF-8.
    static std::shared_ptr<HttpRequest> postForm(std::string url, const std::vector<FormField>& fields);
    static std::shared_ptr<HttpRequest> postMultipart(std::string url, std::vector<MultipartPart> parts);
    // An empty body sends a POST without one.
    static std::shared_ptr<HttpRequest> postRaw(std::string url, base::Bytes body, HttpHeaders headers);
    static std::shared_ptr<HttpRequest> get(std::string url);
    // A GET whose body goes through the texture decoder (PNG or JPEG).
    static std::shared_ptr<HttpRequest> getTexture(std::string url);

    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Seconds; 0 (the default) waits as long as the transfer takes.
    int timeout() const noexcept { return timeoutSeconds_; }
    void setTimeout(int seconds) { timeoutSeconds_ = seconds; }

    // Starts the transfer and ends once it is done.  Starting a request
    // twice throws std::logic_error.
    static Routine send(std::shared_ptr<HttpRequest> request);

    bool isDone() const noexcept { return done_; }
    // No response: refused, unreachable, timed out, body too large, ...
    bool isNetworkError() const noexcept { return networkError_; }
    // A response with a status of 400 or above.
    bool isHttpError() const noexcept { return responseCode_ >= 400; }
    long responseCode() const noexcept { return responseCode_; }
    // Empty on success; else what went wrong, such as "HTTP/1.1 500 Internal
    // Server Error" or the transfer's own error text.
    const std::string& error() const noexcept { return error_; }
    const base::Bytes& body() const noexcept { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // Texture GETs: the decoded picture, null when the body is no PNG or JPEG
    // or a larger one than the build allows (error() says which).
    const std::shared_ptr<Texture2D>& texture() const noexcept { return texture_; }

private:
    enum class Kind { Post, Get, Texture };

    HttpRequest(std::string url, Kind kind);
    void start();
    // Reads the outcome once the transfer is done.
    void finish();
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* transfer);

    std::string url_;
    Kind kind_;
    int timeoutSeconds_ = 0;
    std::shared_ptr<HttpTransfer> transfer_;
    bool hasRequestBody_ = false;
    bool started_ = false;
    bool done_ = false;
    bool networkError_ = false;
    long responseCode_ = 0;
    std::string error_;
    base::Bytes body_;
    std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
