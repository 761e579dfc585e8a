// AvatarFile — the avatar file names and their check.
#include "resources/AvatarFile.h"

#include <stdexcept>

#include "platform/engine/Engine.h"

namespace KSFramework {

// Builds the path of an avatar picture and refuses ids that cannot be a single file name. PathOf
// runs RequireFileName first, which throws on a bad id, so no path is formed from one. The data
// directory is read from the engine's settings at each call; with /data and the id u7 the path is
// /data/Head/u7.jpg.
void AvatarFile::RequireFileName(const std::string& what, const std::string& id) {
    const char* problem = id.empty()                                  ? "is empty"
                          : id.find('\0') != std::string::npos        ? "holds a NUL byte"
                          : id.find_first_of("/\\") != std::string::npos ? "holds a path separator"
                          : id.find("..") != std::string::npos        ? "holds \"..\""
                                                                      : nullptr;
    if (!problem) return;
    // A NUL would end the message early when what() is read as a C string, so the copy shows ?
    // instead.
    std::string shown = id;
    for (char& c : shown)
        if (c == '\0') c = '?';
    throw std::invalid_argument(what + " \"" + shown + "\" " + problem +
                                "; avatar ids must be plain file names under Head/");
}

std::string AvatarFile::DataDirectory() { return engine::Engine::current().settings().persistentDataDirectory; }

std::string AvatarFile::Directory() { return DataDirectory() + "/Head/"; }

std::string AvatarFile::PathOf(const std::string& what, const std::string& id) {
    RequireFileName(what, id);
    return Directory() + id + ".jpg";
}

}  // namespace KSFramework
