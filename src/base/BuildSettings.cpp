// BuildSettings — defaults table and the JSON overlay.
#include "base/BuildSettings.h"

#include <charconv>
#include <fstream>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/Text.h"
#include "base/World.h"

namespace KSFramework {
namespace {

// Every key the host reads, with the value a build gets when its settings
// file does not name it.
const std::map<std::string, std::string, std::less<>>& defaults() {
    static const std::map<std::string, std::string, std::less<>> table = {
        {"BootObjectName", "Main"},
        {"AudioManagerObjectName", "AudioManager"},
        {"AndroidAssetHelperClass", "com.kshost.assets.AndroidAssetHelper"},
        {"LuaUtilityModulePath", "lua/util.lua"},
        // The platform SDK's Java side.
        {"PlayerClass", "com.kshost.engine.GamePlayer"},
        {"PlayerFieldName", "mGamePlayer"},
        {"SupportClass", "com.kshost.support.SupportService"},
        {"CrashReportClass", "com.kshost.crash.CrashAgent"},
        {"NotificationManagerClass", "com.kshost.notify.NotificationManager"},
        {"NotificationActionClass", "com.kshost.notify.NotificationAction"},
        {"TextInputClass", "com.kshost.input.NativeTextInput"},
        // Service credentials: a build supplies them in its settings file.
        {"SupportAppKey", ""},
        {"SupportDomain", ""},
        {"SupportAppId", ""},
        {"CrashReportAppId", ""},
        // Boot scene objects the Java side addresses by name.
        {"SdkObjectName", "SdkBridge"},
        {"NotifyObjectName", "NotifyBridge"},
        {"InputObjectName", "InputBridge"},
        {"MaxFrameRecords", "65536"},
        {"MaxQueuedMessageBytes", "268435456"},
        // KTool.Match: the longest pattern (characters) and what one match may take.
        {"MaxMatchPatternLength", "65536"},
        {"MaxMatchSteps", "1000000"},
        {"MaxMatchDepth", "100000"},
        {"MaxMatchHeapBytes", "67108864"},
        // The tallest pixel height the UI toolkit rasterises text at.
        {"MaxTextPixelHeight", "1024"},
        // Decoded images: most pixels (4096 x 4096), checked from the header.
        {"MaxImagePixels", "16777216"},
        // HTTP response bodies of one client arriving at once (128 MiB).
        {"MaxHttpBodyBytesInFlight", "134217728"},
    };
    return table;
}

// The values of a client world.
struct Values {
    std::map<std::string, std::string, std::less<>> byKey = defaults();
};

std::map<std::string, std::string, std::less<>>& current() { return base::World::current().get<Values>().byKey; }

std::map<std::string, std::string, std::less<>>::iterator known(std::string_view key) {
    auto& values = current();
    const auto found = values.find(key);
    if (found == values.end()) throw std::out_of_range("unknown build setting " + base::quoted(key));
    return found;
}

}  // namespace

// Builds the new values in a local map and installs them only at the end, so a throw on the way
// leaves the current settings untouched.
void BuildSettings::Load(const std::filesystem::path& file) {
    auto values = defaults();
    std::ifstream in(file);
    // When the file cannot be opened the defaults are still installed below, which drops values
    // from an earlier Load or Set.
    if (in) {
        nlohmann::json json;
        try {
            json = nlohmann::json::parse(in);
        } catch (const nlohmann::json::exception& e) {
            throw std::runtime_error("settings file " + file.string() + " is not valid JSON: " + e.what());
        }
        if (!json.is_object()) throw std::runtime_error("settings file " + file.string() + " must hold a JSON object");
        for (const auto& [key, value] : json.items()) {
            // The map starts with every default key, so a missing key means a name the host does
            // not know, such as a misspelt one.
            if (!values.contains(key))
                throw std::runtime_error("settings file " + file.string() + ": unknown setting " + base::quoted(key));
            if (!value.is_string())
                throw std::runtime_error("settings file " + file.string() + ": setting " + base::quoted(key) + " must be a string");
            values[key] = value.get<std::string>();
        }
    }
    // Reached only after every member passed its checks.
    current() = std::move(values);
}

// Returns a reference into the live map: a later Set of the key shows through it, and it must not
// be kept across Load or Reset.
const std::string& BuildSettings::Get(std::string_view key) { return known(key)->second; }

std::uint64_t BuildSettings::GetBound(std::string_view key) {
    const std::string& text = Get(key);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0)
        throw std::invalid_argument("build setting " + base::quoted(key) + " must be a whole number above 0, not " +
                                    base::quoted(text));
    return value;
}

void BuildSettings::Set(std::string_view key, std::string value) { known(key)->second = std::move(value); }

}  // namespace KSFramework
