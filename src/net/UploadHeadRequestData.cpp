// UploadHeadRequestData — reading the upload answer.
#include "net/UploadHeadRequestData.h"

#include "resources/JsonRecord.h"

namespace KSFramework {

UploadHeadRequestData UploadHeadRequestData::FromJson(const std::string& json) {
    const nlohmann::json object = JsonRecord::Object("UploadHeadRequestData", json);
    UploadHeadRequestData record;
    JsonRecord::Read(object, "code", record.code);
    JsonRecord::Read(object, "message", record.message);
    JsonRecord::Read(object, "data", record.data);
    return record;
}

}  // namespace KSFramework
