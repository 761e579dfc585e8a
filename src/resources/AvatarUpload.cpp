// AvatarUpload — the registered upload post of the client world.
#include "resources/AvatarUpload.h"

#include <stdexcept>
#include <utility>

#include "base/World.h"

namespace KSFramework {
namespace {

struct Registered {
    AvatarUpload::Post post;
};

AvatarUpload::Post& registeredPost() { return base::World::current().get<Registered>().post; }

}  // namespace

void AvatarUpload::Register(Post post) { registeredPost() = std::move(post); }

void AvatarUpload::Withdraw() noexcept {
    if (base::World* world = base::World::currentOrNull())
        if (Registered* registered = world->find<Registered>()) registered->post = nullptr;
}

bool AvatarUpload::Available() { return static_cast<bool>(registeredPost()); }

engine::RoutineHandle AvatarUpload::Start(const std::string& url, const base::Bytes& data, const std::string& userId,
                                          const std::string& fileName, Callback callback) {
    const Post& registered = registeredPost();
    if (!registered) throw std::logic_error("ResMgr.UploadHead: no network manager exists");
    return registered(url, data, userId, fileName, std::move(callback));
}

}  // namespace KSFramework
