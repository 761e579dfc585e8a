// JsonRecord — parsing the object a record is read from.
#include "resources/JsonRecord.h"

#include <stdexcept>


namespace KSFramework {

nlohmann::json JsonRecord::Object(const std::string& record, const std::string& json) {
    nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw std::invalid_argument(record + ": the response is not a JSON object");
    return parsed;
}

}  // namespace KSFramework
