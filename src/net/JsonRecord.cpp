// JsonRecord — parsing the object, and the two server records built on it.
#include "net/JsonRecord.h"

#include <stdexcept>

#include "net/GetHeadData.h"
#include "net/UploadHeadRequestData.h"

namespace KSFramework {

// Turns JSON response text into typed records. Each FromJson first passes its text through Object,
// which rejects whatever is not a JSON object, and then fills its fields one by one with Read.
nlohmann::json JsonRecord::Object(const std::string& record, const std::string& json) {
    // With exceptions off, malformed text yields a discarded value, so it meets the same check as
    // valid JSON of another kind, such as [1].
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw std::invalid_argument(record + ": the response is not a JSON object");
    return parsed;
}

UploadHeadRequestData UploadHeadRequestData::FromJson(const std::string& json) {
    const nlohmann::json object = JsonRecord::Object("UploadHeadRequestData", json);
    UploadHeadRequestData record;
    JsonRecord::Read(object, "code", record.code);
    JsonRecord::Read(object, "message", record.message);
    JsonRecord::Read(object, "data", record.data);
    return record;
}

GetHeadData GetHeadData::FromJson(const std::string& json) {
    const nlohmann::json object = JsonRecord::Object("GetHeadData", json);
    GetHeadData record;
    JsonRecord::Read(object, "lastChangeTime", record.lastChangeTime);
    JsonRecord::Read(object, "avatar", record.avatar);
    return record;
}

}  // namespace KSFramework
