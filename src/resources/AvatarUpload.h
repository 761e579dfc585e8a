// AvatarUpload — how ResMgr.UploadHead reaches the network manager's upload
// post (NetworkManager.doPostHeadBit), which lives in a folder above this
// one: the manager registers its post in its client world on creation and
// withdraws it on destruction.  Main thread only.
#pragma once

#include <functional>
#include <string>

#include "base/Bytes.h"
#include "platform/engine/Routine.h"

namespace KSFramework {

class AvatarUpload {
public:
    using Callback = std::function<void(const std::string&, const std::string&)>;
    // Starts the upload post on the manager and returns its routine.
    using Post = std::function<engine::RoutineHandle(const std::string& url, const base::Bytes& data,
                                                     const std::string& userId, const std::string& fileName,
                                                     Callback callback)>;

    AvatarUpload() = delete;

    static void Register(Post post);
    // Does nothing when no world is current or none has a post: a manager
    // may be destroyed while its world ends.
    static void Withdraw() noexcept;
    static bool Available();
    // Throws std::logic_error while no network manager exists.
    static engine::RoutineHandle Start(const std::string& url, const base::Bytes& data, const std::string& userId,
                                       const std::string& fileName, Callback callback);
};

}  // namespace KSFramework
