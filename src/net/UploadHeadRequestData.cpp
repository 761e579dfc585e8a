// UploadHeadRequestData — reading the upload answer.
#include "net/UploadHeadRequestData.h"

#include <utility>

#include "resources/JsonRecord.h"

namespace KSFramework {

// Fills the upload answer from JSON text by pairing each key with the member it sets. A member
// added to the struct keeps its default until it is paired here too.
UploadHeadRequestData UploadHeadRequestData::FromJson(const std::string& json) {
    return JsonRecord::Parse("UploadHeadRequestData", json, std::pair{"code", &UploadHeadRequestData::code},
                             std::pair{"message", &UploadHeadRequestData::message},
                             std::pair{"data", &UploadHeadRequestData::data});
}

}  // namespace KSFramework
