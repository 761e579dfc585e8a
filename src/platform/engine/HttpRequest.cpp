// HttpRequest — building a transfer for each kind of request, collecting the
// response, and the routine that waits for it.
#include "platform/engine/HttpRequest.h"

#include "base/BuildSettings.h"
#include "base/World.h"
#include "platform/engine/Engine.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/HttpClient.h"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

// Copies curl's encoded string and frees the original with curl_free, as curl requires. For
// example, "a b&c" becomes "a%20b%26c", so a value cannot be taken for a field separator.
std::string escaped(CURL* easy, const std::string& text) {
    char* encoded = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!encoded) throw std::runtime_error("could not URL-encode a form field");
    std::string result(encoded);
    curl_free(encoded);
    return result;
}

// Room for the whole announced body, up to the limit, so that a large
// download is not copied and re-mapped as it grows.
void reserveBody(HttpTransfer& t) {
    // Stays -1 when the server announces no length; the body then grows as it arrives. An
    // announced 50 MB under a 10 MB limit reserves only 10 MB.
    curl_off_t announced = -1;
    if (curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) != CURLE_OK || announced <= 0) return;
    t.body.reserve(std::min(static_cast<std::size_t>(announced), t.maxBody));
}

// Without a current engine the limit is the default of a fresh Settings.
std::size_t responseLimit() {
    return Engine::hasCurrent() ? Engine::current().settings().httpMaxResponseBytes : Settings{}.httpMaxResponseBytes;
}

// The body bytes of the world's transfers that are arriving; the client's
// thread adds to it, so every transfer shares it rather than the world.
struct BodiesInFlight {
    std::shared_ptr<std::atomic<std::size_t>> bytes = std::make_shared<std::atomic<std::size_t>>(0);
};

}  // namespace

// The transfer and its easy handle exist from construction, because the factories need the handle
// for escaping and for building the form. The constructor throws when curl cannot make one.
HttpRequest::HttpRequest(std::string url, Kind kind)
    : url_(std::move(url)), kind_(kind), transfer_(std::make_shared<HttpTransfer>()) {}

HttpRequest::~HttpRequest() {
    // A request that was never started has nothing to cancel, and after finish() the client has
    // already let the transfer go.
    if (started_ && !done_) HttpClient::cancel(transfer_);
}

std::shared_ptr<HttpRequest> HttpRequest::postForm(std::string url, const std::vector<FormField>& fields) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), Kind::Post));
    std::string body;
    for (const FormField& field : fields) {
        // Empty only before the first field, since every field adds at least "=". The fields a=1
        // and b="x y" give "a=1&b=x%20y".
        if (!body.empty()) body += '&';
        body += escaped(request->transfer_->easy, field.name);
        body += '=';
        body += escaped(request->transfer_->easy, field.value);
    }
    request->transfer_->requestBody.assign(body.begin(), body.end());
    request->hasRequestBody_ = true;
    request->transfer_->headers = curl_slist_append(request->transfer_->headers, "Content-Type: application/x-www-form-urlencoded");
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::postMultipart(std::string url, std::vector<MultipartPart> parts) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), Kind::Post));
    request->transfer_->mime = curl_mime_init(request->transfer_->easy);
    for (const MultipartPart& part : parts) {
        curl_mimepart* added = curl_mime_addpart(request->transfer_->mime);
        curl_mime_name(added, part.name.c_str());
        // curl copies the bytes, so the parts may go when this function returns. The size is
        // passed explicitly, so data may contain zero bytes.
        curl_mime_data(added, reinterpret_cast<const char*>(part.data.data()), part.data.size());
        if (!part.fileName.empty()) {
            curl_mime_filename(added, part.fileName.c_str());
            curl_mime_type(added, part.contentType.empty() ? "application/octet-stream" : part.contentType.c_str());
        }
    }
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::postRaw(std::string url, base::Bytes body, HttpHeaders headers) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), Kind::Post));
    request->transfer_->requestBody = std::move(body);
    request->hasRequestBody_ = true;
    for (const auto& [name, value] : headers) {
        // A line break would end the header early and turn the rest into another header, and a
        // colon in the name would move the start of the value. Both throw before the pair is
        // added.
        if (name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
            throw std::invalid_argument("bad HTTP request header \"" + name + "\"");
        request->transfer_->headers = curl_slist_append(request->transfer_->headers, (name + ": " + value).c_str());
    }
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::get(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url), Kind::Get));
}

std::shared_ptr<HttpRequest> HttpRequest::getTexture(std::string url) {
    return std::shared_ptr<HttpRequest>(new HttpRequest(std::move(url), Kind::Texture));
}

void HttpRequest::start() {
    if (started_) throw std::logic_error("an HTTP request is sent only once: " + url_);
    // Set before the set-up, so a start that throws part-way cannot be tried again on the same
    // handle.
    started_ = true;
    HttpTransfer& t = *transfer_;
    CURL* easy = t.easy;
    // Both bounds are read once here, on the world's thread; the callbacks on the client's thread
    // use these copies and never look up an engine or a world.
    t.maxBody = responseLimit();
    t.bodiesInFlight = base::World::current().get<BodiesInFlight>().bytes;
    t.maxBodiesInFlight = KSFramework::BuildSettings::GetBound("MaxHttpBodyBytesInFlight");
    const char* protocols = kind_ == Kind::Texture ? "http,https,file" : "http,https";
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    // Narrower than the first list even for textures: a texture may be asked for as a local file,
    // but a web server cannot redirect the request to one.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for time-outs, since signals are process-wide and the transfer
    // runs on another thread.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Negative values become 0, which is no time-out for curl.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds_ > 0 ? timeoutSeconds_ : 0));
    // Refuses an announced length above the limit before the body arrives; onBody catches bodies
    // that announce none or send more.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBody));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::onBody);
    // The callbacks get the transfer and not the request, because the request may be destroyed
    // while the client's thread still works on the transfer.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
    // A GET has neither a form nor a body and keeps curl's default method. The flag, rather than
    // the body's size, decides for the rest, so an empty raw body still makes a POST.
    if (t.mime) {
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, t.mime);
    } else if (hasRequestBody_) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.requestBody.size()));
        // curl keeps this pointer without copying, so requestBody must stay unchanged until the
        // transfer is done.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(t.requestBody.data()));
    }
    // Posts of our own never wait for a "100 Continue".
    t.headers = curl_slist_append(t.headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);
    // Must come last: from here the client's thread may be using the handle and the transfer.
    HttpClient::start(transfer_);
}

// On HttpClient's thread.
std::size_t HttpRequest::onBody(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& t = *static_cast<HttpTransfer*>(transfer);
    const std::size_t bytes = size * count;
    // Reaching the limit exactly is allowed. With a limit of 100 and 90 bytes held, a chunk of 10
    // passes and one of 11 ends the transfer.
    if (t.body.size() + bytes > t.maxBody) {
        t.bodyTooLarge = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    // The transfer that would pass the world's bound fails and lets its
    // bytes go at once, so the others can go on.
    if (t.bodiesInFlight->fetch_add(bytes, std::memory_order_relaxed) + bytes > t.maxBodiesInFlight) {
        t.bodiesInFlight->fetch_sub(bytes, std::memory_order_relaxed);
        t.bodiesInFlightFull = true;
        t.dropBody();
        return 0;
    }
    // Counts the bytes received, not the capacity reserved.
    t.countedInFlight += bytes;
    // Only at the first chunk, when the headers, and so the announced length, are known.
    if (t.body.empty()) reserveBody(t);
    t.body.insert(t.body.end(), data, data + bytes);
    return bytes;
}

// On HttpClient's thread.
std::size_t HttpRequest::onHeader(char* data, std::size_t size, std::size_t count, void* transfer) {
    auto& t = *static_cast<HttpTransfer*>(transfer);
    const std::string_view line(data, size * count);
    // The last status line wins: redirects and interim answers come first.
    if (line.starts_with("HTTP/")) {
        // curl passes each header line with its line end, so "HTTP/1.1 404 Not Found\r\n" is kept
        // without the last two characters.
        t.statusLine = line.substr(0, line.find_last_not_of("\r\n") + 1);
        // A new status line begins a new response, so bytes collected from an earlier one, and
        // their share of the bound, are dropped.
        t.dropBody();
    }
    return size * count;
}

void HttpRequest::finish() {
    HttpTransfer& t = *transfer_;
    done_ = true;
    responseCode_ = t.responseCode;
    // Moved out before dropBody(), which would otherwise free the bytes being delivered.
    body_ = std::move(t.body);
    t.dropBody();  // delivered: no longer arriving
    // The flags are tested before the general result, because a transfer stopped by onBody reports
    // only a write error. An announced length over the limit sets no flag and shows as
    // CURLE_FILESIZE_EXCEEDED.
    if (t.bodyTooLarge || t.result == CURLE_FILESIZE_EXCEEDED) {
        networkError_ = true;
        error_ = "response body larger than the limit of " + std::to_string(t.maxBody) + " bytes";
        body_.clear();
    } else if (t.bodiesInFlightFull) {
        networkError_ = true;
        error_ = "the response bodies arriving at once would pass the limit of " +
                 std::to_string(t.maxBodiesInFlight) + " bytes (build setting \"MaxHttpBodyBytesInFlight\")";
        body_.clear();
    } else if (t.result != CURLE_OK) {
        networkError_ = true;
        // curl may leave the buffer empty; the general text for the code is used then.
        error_ = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(t.result);
    } else if (isHttpError()) {
        // An HTTP error is not a network error: networkError_ stays false and the body stays
        // readable.
        error_ = t.statusLine.empty() ? "HTTP error " + std::to_string(responseCode_) : t.statusLine;
    }
    if (kind_ == Kind::Texture && !networkError_ && !isHttpError() && !body_.empty()) {
        try {
            texture_ = Texture2D::decode(url_, body_);
        } catch (const FormatError& error) {
            texture_ = nullptr;
            // A failed decode shows only in error() and the null texture; both error flags stay
            // false.
            error_ = error.what();
        }
    }
}

Routine HttpRequest::send(std::shared_ptr<HttpRequest> request) {
    request->start();
    // Only a weak hold while waiting: a caller that lets go of the request
    // (its own routine stopped) abandons the transfer.
    const std::weak_ptr<HttpRequest> watched = request;
    request.reset();
    for (;;) {
        const auto alive = watched.lock();
        if (!alive) co_return;
        // Pairs with the release store on the client's thread, so finish() reads a complete
        // outcome. Until then the routine yields and looks again when it is resumed.
        if (alive->transfer_->done.load(std::memory_order_acquire)) {
            alive->finish();
            co_return;
        }
        co_yield {};
    }
}

}  // namespace engine
