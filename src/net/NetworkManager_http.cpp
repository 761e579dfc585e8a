// NetworkManager_http — the form, JSON and avatar-upload posts.
#include "net/NetworkManager.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Console.h"
#include "base/Split.h"
#include "net/UploadHeadRequestData.h"
#include "platform/engine/HttpRequest.h"
#include "platform/lua/ScriptCallback.h"
#include "resources/AvatarFile.h"
#include "resources/AvatarUpload.h"

namespace KSFramework {
namespace {

namespace fs = std::filesystem;

// Carries the game's HTTP posts as routines on the manager. Each public entry passes its arguments
// by value into a private coroutine, because the coroutine outlives the call and references would
// dangle. The coroutine builds the request, sets the time-out, suspends until the answer is there
// and then hands the outcome to the callback through a guarded call. Form and JSON posts share one
// way of reporting. The avatar upload judges the answer itself and may replace a file on disk
// before its callback runs.
std::vector<engine::FormField> formFields(const std::string& data) {
    std::vector<engine::FormField> fields;
    for (const std::string& piece : base::split(data, '&')) {
        const std::vector<std::string> parts = base::split(piece, '=');
        if (parts.size() < 2)
            throw std::invalid_argument("NetworkManager.Post: the form piece \"" + piece + "\" has no \"=\"");
        // Parts beyond the second are ignored: "b=2=3" splits into "b", "2" and "3" and is posted
        // as b=2.
        fields.push_back({parts[0], parts[1]});
    }
    return fields;
}

// Hands a post's answer to its callback, whose failure ends only itself.
void handOn(const NetworkManager::HttpCallback& callback, const std::string& error, const std::string& text) {
    // An empty callback is allowed and skipped; calling an empty std::function would throw.
    if (callback) lua::callGuarded("The HTTP callback", [&] { callback(error, text); });
}

// A failed post logs the engine's error text and hands it on with the body.
void reportPost(const engine::HttpRequest& request, const NetworkManager::HttpCallback& callback) {
    const bool failed = request.isNetworkError() || request.isHttpError();
    if (failed) base::Console::error(request.error());
    handOn(callback, failed ? request.error() : std::string(), request.text());
}

// Puts the uploaded source in the avatar's place in one rename, so the old
// avatar or the new one is there at any moment, never half of one.
void moveIntoPlace(const fs::path& source, const fs::path& target) {
    // Rename does not create missing directories, so the target's folder has to exist first.
    fs::create_directories(target.parent_path());
    std::error_code error;
    // The error_code overload keeps a failed rename from throwing, so that control reaches the
    // copy below. Any failure leads there, not just a change of file system.
    fs::rename(source, target, error);
    if (!error) return;
    // Another file system: copy beside the target, then rename over it.
    const fs::path staged = target.string() + ".tmp";
    fs::copy_file(source, staged, fs::copy_options::overwrite_existing);
    fs::rename(staged, target);
    // The source goes last: if the copy or the second rename throws, the uploaded file is still
    // there.
    fs::remove(source);
}

}  // namespace

void NetworkManager::Post(const std::string& url, const std::string& data, HttpCallback callback) {
    // Only the newest handle is kept. A Post started while another runs takes its place here, and
    // the earlier one runs on beyond the reach of StopConnectHttp.
    coroutine = startRoutine(doPost(url, data, std::move(callback)));
}

void NetworkManager::PostJson(const std::string& url, const std::optional<std::string>& jsonParam,
                              HttpCallback callback) {
    // The handle is not stored, so StopConnectHttp does not affect JSON posts.
    startRoutine(doPostJson(url, jsonParam, std::move(callback)));
}

void NetworkManager::StopConnectHttp() {
    if (coroutine.valid()) stopRoutine(coroutine);
    // Forgetting the handle makes a second stop without a new Post do nothing.
    coroutine = {};
}

// A plain function rather than a coroutine, so that a bad name throws in the caller at once and
// not later inside the routine.
engine::Routine NetworkManager::doPostHeadBit(const std::string& url, const base::Bytes& data,
                                              const std::string& userId, const std::string& fileName,
                                              HttpCallback callback) {
    AvatarFile::RequireFileName("userId", userId);
    // The accepted upload renames this file: it must be one of the data directory's own.
    AvatarFile::RequireFileName("fileName", fileName);
    return postHeadBit(url, data, userId, fileName, std::move(callback));
}

void NetworkManager::registerAvatarUpload() {
    // Holds a Ref instead of a bare pointer, since the registered function can be called after
    // this component is gone; the Ref then yields null and the call throws.
    AvatarUpload::Register([self = engine::Ref<NetworkManager>(this)](
                               const std::string& url, const base::Bytes& data, const std::string& userId,
                               const std::string& fileName, AvatarUpload::Callback callback) {
        NetworkManager* manager = self.get();
        if (!manager) throw std::logic_error("ResMgr.UploadHead: the network manager is gone");
        return manager->startRoutine(manager->doPostHeadBit(url, data, userId, fileName, std::move(callback)));
    });
}

engine::Routine NetworkManager::doPost(std::string url, std::string data, HttpCallback callback) {
    const auto request = engine::HttpRequest::postForm(std::move(url), formFields(data));
    // Read once per request: changing the field later affects the next post, not this one.
    request->setTimeout(timeout);
    co_await engine::HttpRequest::send(request);
    reportPost(*request, callback);
}

engine::Routine NetworkManager::doPostJson(std::string url, std::optional<std::string> jsonParam,
                                           HttpCallback callback) {
    // Null and empty differ: an empty string passes this check and is posted without a body.
    if (!jsonParam) throw std::invalid_argument("NetworkManager.PostJson: jsonParam is null");
    const auto request = engine::HttpRequest::postRaw(std::move(url), base::Bytes(jsonParam->begin(), jsonParam->end()),
                                                      {{"Content-Type", "application/json;charset=utf-8"}});
    request->setTimeout(timeout);
    co_await engine::HttpRequest::send(request);
    reportPost(*request, callback);
}

engine::Routine NetworkManager::postHeadBit(std::string url, base::Bytes data, std::string userId,
                                            std::string fileName, HttpCallback callback) {
    std::vector<engine::MultipartPart> parts;
    parts.push_back({"avatar", std::move(data), "avatar.dat", "application/octet-stream"});
    // Copied, not moved, because userId is needed again after the answer to form the avatar's
    // path.
    parts.push_back({"player_id", base::Bytes(userId.begin(), userId.end()), "", ""});
    const auto request = engine::HttpRequest::postMultipart(std::move(url), std::move(parts));
    request->setTimeout(timeout);
    co_await engine::HttpRequest::send(request);
    // Stricter than the other posts: any status but 200 fails here, so a 204 gives "httpError" as
    // well.
    if (request->isNetworkError() || request->responseCode() != 200) {
        handOn(callback, "httpError", request->text());
        co_return;
    }
    const UploadHeadRequestData result = UploadHeadRequestData::FromJson(request->text());
    const fs::path source = AvatarFile::DataDirectory() + "/" + fileName;
    // An upload that was not accepted, or whose local file is missing, leaves the old avatar
    // alone. The callback still gets an empty error, so the caller has to read the verdict from
    // the text.
    if (result.code == UploadHeadRequestData::Accepted && fs::is_regular_file(source))
        moveIntoPlace(source, AvatarFile::PathOf("userId", userId));
    handOn(callback, "", request->text());
}

}  // namespace KSFramework
