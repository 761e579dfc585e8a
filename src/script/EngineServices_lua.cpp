// EngineServices_lua — HTTP requests, video players, the clipboard, render modes.
#include "script/EngineServices.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GuiUtility.h"
#include "platform/engine/HttpRequest.h"
#include "platform/engine/RenderMode.h"
#include "platform/engine/VideoPlayer.h"
#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"

namespace KSFramework {
namespace {

using engine::HttpRequest;
using Fields = std::map<std::string, std::string>;

// Form fields in the order of their names.
std::shared_ptr<HttpRequest> post(std::string url, const Fields& form) {
    // A map holds one value for each name, so a form cannot repeat a field. With user and age
    // given, the list handed to postForm has age first.
    std::vector<engine::FormField> fields;
    for (const auto& [name, value] : form) fields.push_back({name, value});
    return HttpRequest::postForm(std::move(url), fields);
}

// The body is sent on as given, without form fields. The url and body are this function's own
// copies and can be moved, while the headers are copied out of the map.
std::shared_ptr<HttpRequest> postRaw(std::string url, base::Bytes body, const Fields& headers) {
    return HttpRequest::postRaw(std::move(url), std::move(body), engine::HttpHeaders(headers.begin(), headers.end()));
}

// Passing a shared pointer lets the routine share ownership of the request, so it need not depend
// on the script keeping its reference. The request must already be owned by a shared_ptr, or
// shared_from_this throws std::bad_weak_ptr.
engine::Routine send(HttpRequest& request) { return HttpRequest::send(request.shared_from_this()); }

// The script class's own type: it has statics only.
struct GUIUtility {};

// A script makes a request with one of the four statics, sets timeout if needed, and gives the
// routine from Send to StartCoroutine. The result properties are meant to be read once isDone is
// true.
void registerHttpRequest(lua::Env& env) {
    lua::Class<HttpRequest>(env, "Engine.HttpRequest")
        .staticMethod("Get", &HttpRequest::get)
        .staticMethod("GetTexture", &HttpRequest::getTexture)
        .staticMethod("Post", &post)
        .staticMethod("PostRaw", &postRaw)
        .property("timeout", &HttpRequest::timeout, &HttpRequest::setTimeout)
        .property("isDone", &HttpRequest::isDone)
        .property("isNetworkError", &HttpRequest::isNetworkError)
        .property("isHttpError", &HttpRequest::isHttpError)
        .property("responseCode", [](const HttpRequest& request) { return static_cast<std::int64_t>(request.responseCode()); })
        .property("error", &HttpRequest::error)
        .property("text", &HttpRequest::text)
        .property("bytes", &HttpRequest::body)
        .property("texture", &HttpRequest::texture)
        .method("Send", &send);
}

// Only clip can be assigned. time and frame have no setter, so scripts can read the playback
// position but not seek.
void registerVideoPlayer(lua::Env& env) {
    using engine::VideoPlayer;
    lua::Class<VideoPlayer>(env, "Engine.VideoPlayer")
        .property("clip", &VideoPlayer::clip, &VideoPlayer::setClip)
        .property("isPlaying", &VideoPlayer::isPlaying)
        .property("time", &VideoPlayer::time)
        .property("frame", &VideoPlayer::frame)
        .property("texture", &VideoPlayer::texture)
        .property("targetTexture", &VideoPlayer::targetTexture)
        .method("Play", &VideoPlayer::play)
        .method("Pause", &VideoPlayer::pause);
}

}  // namespace

void RegisterEngineServicesGlue(lua::Env& env) {
    registerHttpRequest(env);
    registerVideoPlayer(env);
    // The local empty struct only gives the binding a type to attach the name to. The work is done
    // by engine::GuiUtility, whose name differs in case.
    lua::Class<GUIUtility>(env, "Engine.GUIUtility")
        .staticProperty("systemCopyBuffer", &engine::GuiUtility::systemCopyBuffer,
                        [](std::string text) { engine::GuiUtility::setSystemCopyBuffer(std::move(text)); });
    // The names are strings that scripts use, bound to the enumerators themselves, so renumbering
    // the C++ enumeration needs no change here.
    lua::Enum<engine::RenderMode>(env, "Engine.RenderMode")
        .value("ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay)
        .value("ScreenSpaceCamera", engine::RenderMode::ScreenSpaceCamera)
        .value("WorldSpace", engine::RenderMode::WorldSpace);
}

}  // namespace KSFramework
