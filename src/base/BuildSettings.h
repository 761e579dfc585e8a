// BuildSettings — the build's named settings (Java class names, scene object
// names, service identifiers): read from the game's settings file, with a
// default for every known key, so nothing of the kind is written into code.
// Each client world has its own values, the defaults until it loads a file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace KSFramework {

class BuildSettings {
public:
    // Replaces the current values by the defaults overlaid with the file's
    // members (a JSON object of strings).  A missing file leaves the
    // defaults; a malformed one, or an unknown or non-string member, is an
    // error naming the file and the member.
    static void Load(const std::filesystem::path& file);

    // The value of a known key; an unknown key is an error.
    static const std::string& Get(std::string_view key);
    // The value of a known key that holds a bound: a whole number above 0;
    // anything else is an error naming the key and the value.
    static std::uint64_t GetBound(std::string_view key);
    static void Set(std::string_view key, std::string value);
};

}  // namespace KSFramework
