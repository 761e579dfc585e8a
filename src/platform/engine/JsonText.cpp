// JsonText — the parse with its depth check.
#include "platform/engine/JsonText.h"

#include "platform/engine/FormatError.h"

namespace engine::json_text {
namespace {

// Thrown from the parser's callback, which sees each container as it opens.
struct TooDeep {};

}  // namespace

nlohmann::json parse(std::string_view text, const std::string& what) {
    const auto bounded = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && depth >= MaxDepth) throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, bounded);
    } catch (const TooDeep&) {
        throw FormatError(what + " nests arrays and objects deeper than " + std::to_string(MaxDepth) + " levels");
    } catch (const nlohmann::json::exception& error) {
        throw FormatError(what + " is not valid JSON: " + error.what());
    }
}

}  // namespace engine::json_text
