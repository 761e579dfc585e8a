// Settings — platform names.
#include "platform/engine/Settings.h"

namespace engine {

// Gives platforms their text, as views of string literals that never expire, and singles out the
// two editor platforms.
std::string_view platformName(Platform platform) {
    switch (platform) {
        case Platform::Android: return "Android";
        case Platform::IPhonePlayer: return "IPhonePlayer";
        case Platform::WindowsPlayer: return "WindowsPlayer";
        case Platform::MacPlayer: return "MacPlayer";
        case Platform::WindowsEditor: return "WindowsEditor";
        case Platform::MacEditor: return "MacEditor";
        case Platform::Other: return "Other";
    }
    // Reached only by a value outside the enumeration; without a default label, compilers can warn
    // about a missing case.
    return "Other";
}

bool isEditor(Platform platform) { return platform == Platform::WindowsEditor || platform == Platform::MacEditor; }

}  // namespace engine
