// AvatarUpload — the registered upload post.
#include "resources/AvatarUpload.h"

#include <stdexcept>

namespace KSFramework {

// Forwards an upload to the post registered at the time of the call, moving the callback into it,
// and throws when none is registered.
engine::RoutineHandle AvatarUpload::Start(const std::string& url, const base::Bytes& data, const std::string& userId,
                                          const std::string& fileName, Callback callback) {
    if (!post_) throw std::logic_error("ResMgr.UploadHead: no network manager exists");
    return post_(url, data, userId, fileName, std::move(callback));
}

}  // namespace KSFramework
