// AvatarFile — where avatar pictures live: data directory + "/Head/" + id +
// ".jpg".  The id comes from a server's avatar key or a script's user id, so
// it must stay a plain file name: empty values, "/" and "\", ".." and NUL
// bytes are refused before anything is read, written or moved.
#pragma once

#include <string>

namespace KSFramework {

class AvatarFile {
public:
    AvatarFile() = delete;

    // Throws std::invalid_argument naming `what` (e.g. "userId") and the
    // value when it cannot be a file name under "Head/".
    static void RequireFileName(const std::string& what, const std::string& id);
    // The per-user data directory, without a trailing "/".
    static std::string DataDirectory();
    // The avatar cache directory: data directory + "/Head/".
    static std::string Directory();
    // Directory() + id + ".jpg", after RequireFileName.
    static std::string PathOf(const std::string& what, const std::string& id);
};

}  // namespace KSFramework
