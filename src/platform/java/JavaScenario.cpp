// JavaScenario — reading the scenario file and playing it.
#include "platform/java/JavaScenario.h"

#include "platform/java/Registry.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace java {
namespace {

using Json = nlohmann::json;

// Turns a JSON script into programmed answers and timed messages for the simulated Java side. load
// reads the file and hands its text to parse, which checks each entry and throws at the first bad
// one, so a caller gets a complete scenario or none. The scenario itself changes nothing until
// applyAnswers or deliver passes its entries to the Registry. Playing it needs one deliver call
// for each frame number that has entries.
[[noreturn]] void fail(const std::string& origin, const std::string& what) {
    throw std::runtime_error("Java scenario " + origin + ": " + what);
}

// The JSON kind picks the Java type. Fractions, null, arrays and objects match no branch and end
// in the final fail.
Value answerValue(const Json& value, const std::string& origin, const std::string& method) {
    if (value.is_boolean()) return Value::ofBoolean(value.get<bool>());
    if (value.is_number_integer()) {
        // Reading a larger unsigned number as int64 would wrap to a negative one, so
        // 9223372036854775808 is refused first.
        if (value.is_number_unsigned() && value.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max())
            fail(origin, "the answer of \"" + method + "\" is beyond a Java long");
        const auto number = value.get<std::int64_t>();
        // The value alone decides the width: 2147483647 becomes an int, 2147483648 a long.
        if (number >= std::numeric_limits<std::int32_t>::min() && number <= std::numeric_limits<std::int32_t>::max())
            return Value::ofInt(static_cast<std::int32_t>(number));
        return Value::ofLong(number);
    }
    if (value.is_string()) return Value::ofString(value.get<std::string>());
    fail(origin, "the answer of \"" + method + "\" must be a boolean, an integer or a string");
}

// The returned reference points into entry, so it is valid only while that JSON value lives
// unchanged.
const std::string& textMember(const Json& entry, const char* name, const std::string& origin, const std::string& where,
                              bool allowEmpty) {
    const auto found = entry.find(name);
    if (found == entry.end() || !found->is_string()) fail(origin, where + " needs the string \"" + name + "\"");
    const auto& text = found->get_ref<const std::string&>();
    if (!allowEmpty && text.empty()) fail(origin, where + ": \"" + name + "\" must not be empty");
    return text;
}

JavaScenario::Delivery delivery(const Json& entry, const std::string& origin, std::size_t index) {
    // Counts from 1 for the reader: index 0 is reported as "delivery 1".
    const std::string where = "delivery " + std::to_string(index + 1);
    if (!entry.is_object()) fail(origin, where + " must be an object");
    for (const auto& [key, value] : entry.items())
        if (key != "frame" && key != "object" && key != "method" && key != "text")
            fail(origin, where + ": unknown member \"" + key + "\"");
    const auto frame = entry.find("frame");
    // 5.0 is refused because JSON fractions are not integers here. An unsigned value beyond the
    // int64 range turns negative in the comparison and is refused too.
    if (frame == entry.end() || !frame->is_number_integer() || frame->get<std::int64_t>() < 1)
        fail(origin, where + " needs a \"frame\" that is a whole number from 1");
    return {frame->get<std::uint64_t>(), textMember(entry, "object", origin, where, false),
            textMember(entry, "method", origin, where, false), textMember(entry, "text", origin, where, true)};
}

}  // namespace

JavaScenario JavaScenario::parse(std::string_view json, const std::string& origin) {
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::exception& e) {
        fail(origin, std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) fail(origin, "must hold a JSON object");
    JavaScenario scenario;
    // The JSON library keeps object members sorted by key, so answers are stored by method name
    // rather than in file order. Deliveries are an array and keep theirs.
    for (const auto& [key, value] : root.items()) {
        if (key == "answers") {
            if (!value.is_object()) fail(origin, "\"answers\" must be an object of method names");
            for (const auto& [method, answer] : value.items())
                scenario.answers_.emplace_back(method, answerValue(answer, origin, method));
        } else if (key == "deliveries") {
            if (!value.is_array()) fail(origin, "\"deliveries\" must be an array");
            for (std::size_t i = 0; i < value.size(); ++i) scenario.deliveries_.push_back(delivery(value[i], origin, i));
        } else {
            fail(origin, "unknown member \"" + key + "\" (answers, deliveries)");
        }
    }
    return scenario;
}

JavaScenario JavaScenario::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Java scenario " + file.string() + ": cannot be read");
    std::ostringstream text;
    // An empty file yields empty text, which parse then refuses as invalid JSON.
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

void JavaScenario::applyAnswers() const {
    for (const auto& [method, answer] : answers_) Registry::setAnswer(method, answer);
}

void JavaScenario::deliver(std::uint64_t frame) const {
    // Scans the whole list and keeps no record of what was sent, so calling again with the same
    // frame sends its messages again.
    for (const Delivery& entry : deliveries_)
        if (entry.frame == frame) Registry::sendMessage(entry.object, entry.method, entry.text);
}

}  // namespace java
