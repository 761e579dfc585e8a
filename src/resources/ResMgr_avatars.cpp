// ResMgr_avatars — avatar download with its memory and file caches, and the
// upload's preparation.
#include "resources/ResMgr.h"

#include <stdexcept>
#include <utility>
#include <vector>

#include "base/Split.h"
#include "platform/engine/HttpRequest.h"
#include "platform/lua/ScriptCallback.h"
#include "resources/AvatarFile.h"
#include "resources/AvatarUpload.h"
#include "resources/GetHeadData.h"
#include "resources/KResourceModule.h"
#include "util/Util.h"

namespace KSFramework {
namespace {

// Size of the texture a downloaded picture is loaded into; the picture's
// own size replaces it when it decodes.
constexpr int kAvatarPlaceholderSide = 300;
constexpr int kAvatarJpegQuality = 75;

engine::Routine nothing() { co_return; }

ResMgr::TextureMap& textures() {
    std::shared_ptr<ResMgr::TextureMap>& list = ResMgr::state().urlTextureList;
    if (!list) list = std::make_shared<ResMgr::TextureMap>();
    return *list;
}

// Stores the picture under the key unless one is there already.
void remember(const std::string& key, std::shared_ptr<engine::Texture2D> texture) {
    if (!textures().contains(key)) textures().emplace(key, std::make_shared<ui::Texture>(std::move(texture)));
}

}  // namespace

engine::Routine ResMgr::DownloadImage(const std::string& avatar, bool needRefresh, const std::string& url,
                                      AvatarCallback callback) {
    textures();
    const std::vector<std::string> parts = base::split(avatar, '_');
    if (parts.size() < 2) return nothing();
    AvatarFile::RequireFileName("avatar file id", parts[0]);
    return downloadImage(avatar, parts[0], parts[1], needRefresh, url, std::move(callback));
}

engine::Routine ResMgr::downloadImage(std::string avatar, std::string fileId, std::string time, bool needRefresh,
                                      std::string url, AvatarCallback callback) {
    if (!textures().contains(avatar) && !needRefresh) {
        const auto local = engine::HttpRequest::getTexture(KResourceModule::DocumentPathWithProtocol() + "Head/" +
                                                           fileId + ".jpg");
        co_await engine::HttpRequest::send(local);
        // A file that is there but no picture counts as missing.
        if (!local->isNetworkError() && !local->body().empty() && local->texture()) remember(avatar, local->texture());
    }
    if (!textures().contains(avatar)) {
        const auto remote = engine::HttpRequest::get(url);
        co_await engine::HttpRequest::send(remote);
        if (!remote->isNetworkError() && !remote->isHttpError()) {
            try {
                const GetHeadData head = GetHeadData::FromJson(remote->text());
                time = std::to_string(head.lastChangeTime);
                auto texture = std::make_shared<engine::Texture2D>(avatar, kAvatarPlaceholderSide, kAvatarPlaceholderSide);
                texture->loadImage(Util::FromBase64String(head.avatar));
                remember(avatar, texture);
                Util::WriteFile(AvatarFile::PathOf("avatar file id", fileId), texture->encodeToJpeg(kAvatarJpegQuality),
                                false);
            } catch (const std::exception&) {
                // The picture is best effort: the key may stay uncached, or
                // be cached without its file.
            }
        }
    }
    const auto found = textures().find(avatar);
    if (found == textures().end() || !callback) co_return;
    // Held for the call: the callback may replace the list.
    const std::shared_ptr<ui::Texture> picture = found->second;
    lua::callGuarded("The avatar download callback", [&] { callback(avatar, time, picture.get()); });
}

engine::Routine ResMgr::UploadHead(const std::string& fileName, const std::string& url, const std::string& userId,
                                   HttpCallback callback) {
    AvatarFile::RequireFileName("userId", userId);
    AvatarFile::RequireFileName("fileName", fileName);
    if (!AvatarUpload::Available()) throw std::logic_error("ResMgr.UploadHead: no network manager exists");
    return uploadHead(fileName, url, userId, std::move(callback));
}

engine::Routine ResMgr::uploadHead(std::string fileName, std::string url, std::string userId,
                                   HttpCallback callback) {
    const auto source = engine::HttpRequest::getTexture(KResourceModule::DocumentPathWithProtocol() + fileName);
    co_await engine::HttpRequest::send(source);
    if (!source->texture()) co_return;
    HttpCallback guarded;
    if (callback)
        guarded = [callback = std::move(callback)](const std::string& error, const std::string& answer) {
            lua::callGuarded("The avatar upload callback", [&] { callback(error, answer); });
        };
    // Run on the manager, so that the post ends with it rather than outliving it.
    co_await AvatarUpload::Start(url, source->texture()->encodeToJpeg(kAvatarJpegQuality), userId, fileName,
                                 std::move(guarded));
}

}  // namespace KSFramework
