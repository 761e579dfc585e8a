// GetHeadData — reading the download answer.
#include "resources/GetHeadData.h"

#include "resources/JsonRecord.h"

namespace KSFramework {

GetHeadData GetHeadData::FromJson(const std::string& json) {
    const nlohmann::json object = JsonRecord::Object("GetHeadData", json);
    GetHeadData record;
    JsonRecord::Read(object, "lastChangeTime", record.lastChangeTime);
    JsonRecord::Read(object, "avatar", record.avatar);
    return record;
}

}  // namespace KSFramework
