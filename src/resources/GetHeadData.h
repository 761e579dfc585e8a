// GetHeadData — the server's answer to an avatar download: the time stamp of
// the player's current avatar and the picture (PNG or JPEG) in standard
// Base64.  Fields missing from the JSON (or of another JSON type) keep their
// defaults.
#pragma once

#include <cstdint>
#include <string>

namespace KSFramework {

struct GetHeadData {
    std::int32_t lastChangeTime = 0;
    std::string avatar;

    // Throws std::invalid_argument when `json` is not a JSON object.
    static GetHeadData FromJson(const std::string& json);
};

}  // namespace KSFramework
