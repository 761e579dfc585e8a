// JsonRecord — parsing the object, and the two server records built on it.
#include "net/JsonRecord.h"

#include <stdexcept>
#include <utility>

#include "net/GetHeadData.h"
#include "net/UploadHeadRequestData.h"

namespace KSFramework {

nlohmann::json JsonRecord::Object(const std::string& record, const std::string& json) {
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw std::invalid_argument(record + ": the response is not a JSON object");
    return parsed;
}

UploadHeadRequestData UploadHeadRequestData::FromJson(const std::string& json) {
    return JsonRecord::Parse("UploadHeadRequestData", json, std::pair{"code", &UploadHeadRequestData::code},
                             std::pair{"message", &UploadHeadRequestData::message},
                             std::pair{"data", &UploadHeadRequestData::data});
}

GetHeadData GetHeadData::FromJson(const std::string& json) {
    return JsonRecord::Parse("GetHeadData", json, std::pair{"lastChangeTime", &GetHeadData::lastChangeTime},
                             std::pair{"avatar", &GetHeadData::avatar});
}

}  // namespace KSFramework
