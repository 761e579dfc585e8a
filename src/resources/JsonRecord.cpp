// JsonRecord — parsing the object a record is read from.
#include "resources/JsonRecord.h"

#include <stdexcept>

#include "platform/engine/FormatError.h"
#include "platform/engine/JsonText.h"

namespace KSFramework {

nlohmann::json JsonRecord::Object(const std::string& record, const std::string& json) {
    nlohmann::json parsed;
    try {
        parsed = engine::json_text::parse(json, record + ": the response");
    } catch (const engine::FormatError& error) {
        throw std::invalid_argument(error.what());
    }
    if (!parsed.is_object()) throw std::invalid_argument(record + ": the response is not a JSON object");
    return parsed;
}

}  // namespace KSFramework
