// UploadHeadRequestData — the server's answer to an avatar upload.  Fields
// missing from the JSON (or of another JSON type) keep their defaults.
#pragma once

#include <cstdint>
#include <string>

namespace KSFramework {

struct UploadHeadRequestData {
    // 20000 means the upload was accepted.
    static constexpr std::int32_t Accepted = 20000;

    std::int32_t code = 0;
    std::string message;
    std::string data;

    // Throws std::invalid_argument when `json` is not a JSON object.
    static UploadHeadRequestData FromJson(const std::string& json);
};

}  // namespace KSFramework
