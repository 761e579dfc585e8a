// EngineHttp_lua — Engine.HttpRequest.
#include "net/EngineHttp.h"

#include <memory>
#include <string>

#include "platform/engine/HttpRequest.h"
#include "platform/lua/Class.h"

namespace KSFramework {

// Binds the engine's HttpRequest for scripts: Get makes a request from a URL, Send returns what
// runs it, and the properties expose its state and outcome.
void RegisterEngineHttpGlue(lua::Env& env) {
    using engine::HttpRequest;
    // Only timeout has a setter; the other properties are registered with a getter alone. The body
    // is offered twice, as text and as data.
    lua::Class<HttpRequest>(env, "Engine.HttpRequest")
        .staticMethod("Get", [](const std::string& url) { return HttpRequest::get(url); })
        .staticMethod("Send", [](std::shared_ptr<HttpRequest> request) { return HttpRequest::send(std::move(request)); })
        .property("timeout", &HttpRequest::timeout, &HttpRequest::setTimeout)
        .property("isDone", &HttpRequest::isDone)
        .property("isNetworkError", &HttpRequest::isNetworkError)
        .property("isHttpError", &HttpRequest::isHttpError)
        .property("responseCode", &HttpRequest::responseCode)
        .property("error", &HttpRequest::error)
        .property("text", &HttpRequest::text)
        .property("data", &HttpRequest::body);
}

}  // namespace KSFramework
