// GetHeadData — reading the download answer.
#include "resources/GetHeadData.h"

#include <utility>

#include "resources/JsonRecord.h"

namespace KSFramework {

// Fills a download answer through JsonRecord::Parse by pairing each JSON key with its member; the
// first argument names the record in errors.
GetHeadData GetHeadData::FromJson(const std::string& json) {
    return JsonRecord::Parse("GetHeadData", json, std::pair{"lastChangeTime", &GetHeadData::lastChangeTime},
                             std::pair{"avatar", &GetHeadData::avatar});
}

}  // namespace KSFramework
