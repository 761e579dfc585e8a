// Util — player data, platform and device facts, locale, local address.
#include "util/Util.h"

#include "platform/engine/Engine.h"
#include "platform/engine/KeyValueStore.h"
#include "util/LocalAddresses.h"
#include "util/SystemLocale.h"

#include <algorithm>
#include <cctype>

namespace KSFramework {
namespace {

// Answers questions about player data, platform, device, locale and local address. Settings and
// the key-value store are fetched from the current engine on each call, so nothing is cached here.
// IsAndroid, IsWin and IsIos go through target(), which in an editor follows the build target,
// whereas IsEditor and the platform strings look at the running platform. IsEditor and IsAndroid
// can therefore both be true.
const engine::Settings& settings() { return engine::Engine::current().settings(); }

engine::KeyValueStore& store() { return engine::Engine::current().keyValueStore(); }

// The target a build for this run would have been made for: the platform
// itself, or for an editor the target it is set to build.
enum class Target { Android, IOS, Windows, Other };

Target target() {
    const engine::Settings& s = settings();
    // Editors have to be settled first: the switch on the platform below lists only players and
    // would give Other for them.
    if (engine::isEditor(s.platform)) {
        switch (s.editorBuildTarget) {
            case engine::BuildTarget::Android: return Target::Android;
            case engine::BuildTarget::IOS: return Target::IOS;
            case engine::BuildTarget::WindowsStandalone:
            case engine::BuildTarget::WindowsStandalone64: return Target::Windows;
            default: return Target::Other;
        }
    }
    switch (s.platform) {
        case engine::Platform::Android: return Target::Android;
        case engine::Platform::IPhonePlayer: return Target::IOS;
        case engine::Platform::WindowsPlayer: return Target::Windows;
        default: return Target::Other;
    }
}

}  // namespace

// A missing key reads as an empty string, so the caller cannot tell it from a stored empty value.
std::string Util::GetPlayerData(const std::string& key) { return store().getString(key).value_or(""); }

void Util::SetPlayerData(const std::string& key, const std::string& value) { store().setString(key, value); }

// Takes no key: the call is for the whole store, not just one entry.
void Util::CleanPlayerData() { store().deleteAll(); }

bool Util::IsEditor() { return engine::isEditor(settings().platform); }
bool Util::IsAndroid() { return target() == Target::Android; }
bool Util::IsWin() { return target() == Target::Windows; }
bool Util::IsIos() { return target() == Target::IOS; }

std::string Util::GetPlayformStr() {
    switch (settings().platform) {
        case engine::Platform::WindowsPlayer: return "WINDOWS";
        case engine::Platform::WindowsEditor: {
            std::string name = settings().engineName;
            // Taking each character as unsigned char keeps toupper defined for bytes above 127,
            // which could otherwise arrive as negative values.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
            // An engine name of "abc" gives "ABCEDITOR".
            return name + "EDITOR";
        }
        case engine::Platform::IPhonePlayer: return "IPHONE";
        case engine::Platform::Android: return "ANDROID";
        // A platform not listed gives an empty string, unlike GetDeviceOS, which falls back to the
        // engine's own platform name.
        default: return "";
    }
}

std::string Util::GetDeviceOS() {
    switch (settings().platform) {
        case engine::Platform::IPhonePlayer: return "IOS";
        case engine::Platform::Android: return "Android";
        default: return std::string(engine::platformName(settings().platform));
    }
}

std::string Util::GetDevice() { return settings().deviceModel; }
std::string Util::GetUdid() { return settings().deviceUniqueIdentifier; }
// Returns the same identifier as GetUdid.
std::string Util::GetDeviceId() { return settings().deviceUniqueIdentifier; }
std::string Util::GetDeviceMemory() { return std::to_string(settings().systemMemoryMegabytes); }
std::int32_t Util::GetSystemInfoProcessorFrequency() { return settings().processorFrequencyMegahertz; }
std::int32_t Util::GetProcessorCount() { return settings().processorCount; }
// The directory is returned as the settings hold it, with no URL scheme put in front.
std::string Util::GetPlatformUrl() { return settings().persistentDataDirectory; }

std::string Util::GetLocalLanguage() { return SystemLocale::languageName(SystemLocale::name()); }
std::string Util::GetCountry() { return SystemLocale::regionCode(SystemLocale::name()); }
std::string Util::ModeInfo() { return ""; }

// IPv6 support is looked up only when Addfam is 1; for other values the short circuit passes true
// without asking.
std::optional<std::string> Util::GetLocalIP(std::int32_t Addfam) {
    return LocalAddresses::select(LocalAddresses::list(), Addfam, Addfam != 1 || LocalAddresses::ipv6Supported());
}

}  // namespace KSFramework
