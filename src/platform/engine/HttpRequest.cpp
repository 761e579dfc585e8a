// HttpRequest — building a transfer for each kind of request, collecting the
// response, and the routine that waits for it.
#include "platform/engine/HttpRequest.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FormatError.h"
#include "platform/engine/HttpClient.h"

#include <stdexcept>

namespace engine {
namespace {

std::string escaped(CURL* easy, const std::string& text) {
    char* encoded = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
    if (!encoded) throw std::runtime_error("could not URL-encode a form field");
    std::string result(encoded);
    curl_free(encoded);
    return result;
}

std::size_t responseLimit() {
    return Engine::hasCurrent() ? Engine::current().settings().httpMaxResponseBytes : Settings{}.httpMaxResponseBytes;
}

}  // namespace

HttpRequest::HttpRequest(std::string url, Kind kind) : url_(std::move(url)), kind_(kind), easy_(curl_easy_init()) {
    if (!easy_) throw std::runtime_error("the HTTP client could not make a request (curl_easy_init failed)");
}

HttpRequest::~HttpRequest() {
    HttpClient::remove(easy_);
    curl_easy_cleanup(easy_);
    curl_mime_free(mime_);
    curl_slist_free_all(headers_);
}

std::shared_ptr<HttpRequest> HttpRequest::postForm(std::string url, const std::vector<FormField>& fields) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), Kind::Post));
    std::string body;
    for (const FormField& field : fields) {
        if (!body.empty()) body += '&';
        body += escaped(request->easy_, field.name);
        body += '=';
        body += escaped(request->easy_, field.value);
    }
    request->requestBody_.assign(body.begin(), body.end());
    request->hasRequestBody_ = true;
    request->headers_ = curl_slist_append(request->headers_, "Content-Type: application/x-www-form-urlencoded");
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::postMultipart(std::string url, std::vector<MultipartPart> parts) {
    std::shared_ptr<HttpRequest> request(new HttpRequest(std::move(url), Kind::Post));
    request->mime_ = curl_mime_init(request->easy_);
    for (const MultipartPart& part : parts) {
        curl_mimepart* added = curl_mime_addpart(request->mime_);
        curl_mime_name(added, part.name.c_str());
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
    request->requestBody_ = std::move(body);
    request->hasRequestBody_ = true;
    for (const auto& [name, value] : headers) {
        if (name.find_first_of(":\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
            throw std::invalid_argument("bad HTTP request header \"" + name + "\"");
        request->headers_ = curl_slist_append(request->headers_, (name + ": " + value).c_str());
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
    started_ = true;
    maxBody_ = responseLimit();
    const char* protocols = kind_ == Kind::Texture ? "http,https,file" : "http,https";
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds_ > 0 ? timeoutSeconds_ : 0));
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBody_));
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpRequest::onBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpRequest::onHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    if (mime_) {
        curl_easy_setopt(easy_, CURLOPT_MIMEPOST, mime_);
    } else if (hasRequestBody_) {
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(requestBody_.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, reinterpret_cast<const char*>(requestBody_.data()));
    }
    // Posts of our own never wait for a "100 Continue".
    headers_ = curl_slist_append(headers_, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
    HttpClient::add(*this, easy_);
}

std::size_t HttpRequest::onBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<HttpRequest*>(self);
    const std::size_t bytes = size * count;
    if (request.body_.size() + bytes > request.maxBody_) {
        request.bodyTooLarge_ = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    request.body_.insert(request.body_.end(), data, data + bytes);
    return bytes;
}

std::size_t HttpRequest::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto& request = *static_cast<HttpRequest*>(self);
    const std::string_view line(data, size * count);
    // The last status line wins: redirects and interim answers come first.
    if (line.starts_with("HTTP/")) {
        request.statusLine_ = line.substr(0, line.find_last_not_of("\r\n") + 1);
        request.body_.clear();
    }
    return size * count;
}

void HttpRequest::finish(CURLcode result) {
    done_ = true;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &responseCode_);
    if (bodyTooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        networkError_ = true;
        error_ = "response body larger than the limit of " + std::to_string(maxBody_) + " bytes";
        body_.clear();
    } else if (result != CURLE_OK) {
        networkError_ = true;
        error_ = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(result);
    } else if (isHttpError()) {
        error_ = statusLine_.empty() ? "HTTP error " + std::to_string(responseCode_) : statusLine_;
    }
    if (kind_ == Kind::Texture && !networkError_ && !isHttpError() && !body_.empty()) {
        try {
            texture_ = Texture2D::decode(url_, body_);
        } catch (const FormatError&) {
            texture_ = nullptr;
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
        HttpClient::pump();
        const auto alive = watched.lock();
        if (!alive || alive->isDone()) co_return;
        co_yield {};
    }
}

}  // namespace engine
