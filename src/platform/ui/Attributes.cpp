// Attributes — strict conversions: a misspelt value never reads as a default.
#include "platform/ui/Attributes.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace ui::attributes {
namespace {

// Marked noreturn because callers rely on it: boolean() ends with this call and has no return
// after it, and color() dereferences its result on the next line. An element without a name shows
// an empty one in the message.
[[noreturn]] void bad(const pugi::xml_node& element, const char* name, const char* expected) {
    throw std::invalid_argument("<" + std::string(element.name()) + " name=\"" + element.attribute("name").value() +
                                "\">: " + name + "=\"" + element.attribute(name).value() + "\" is not " + expected);
}

}  // namespace

float number(const pugi::xml_node& element, const char* name, float fallback) {
    const pugi::xml_attribute attribute = element.attribute(name);
    // Just an absent attribute takes the fallback. One that is present but empty goes on to the
    // parser and is rejected.
    if (!attribute) return fallback;
    const char* text = attribute.value();
    char* end = nullptr;
    const float value = std::strtof(text, &end);
    // All of the text must be used up: "12px" stops at the p and fails, and empty text leaves end
    // at the start. The finite test also turns away "inf", "nan" and numbers too large for a
    // float.
    if (end == text || *end != '\0' || !std::isfinite(value)) bad(element, name, "a number");
    return value;
}

int integer(const pugi::xml_node& element, const char* name, int fallback) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return fallback;
    const char* text = attribute.value();
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // strtol returns the limit of long on overflow, which this range rejects too, and whatever
    // passes fits a 32-bit int. "1.5" fails because parsing stops at the point.
    if (end == text || *end != '\0' || value < -1000000000L || value > 1000000000L) bad(element, name, "a whole number");
    return static_cast<int>(value);
}

bool boolean(const pugi::xml_node& element, const char* name, bool fallback) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return fallback;
    const std::string value = attribute.value();
    if (value == "true") return true;
    if (value == "false") return false;
    bad(element, name, "true or false");
}

Color color(const pugi::xml_node& element, const char* name, Color fallback) {
    const pugi::xml_attribute attribute = element.attribute(name);
    if (!attribute) return fallback;
    const auto parsed = Color::parse(attribute.value());
    if (!parsed) bad(element, name, "a colour #rrggbb or #rrggbbaa");
    return *parsed;
}

// Accepts whatever is written, so it has no error case. An attribute that is present but empty
// gives empty text, not the fallback.
std::string text(const pugi::xml_node& element, const char* name, const std::string& fallback) {
    const pugi::xml_attribute attribute = element.attribute(name);
    return attribute ? std::string(attribute.value()) : fallback;
}

}  // namespace ui::attributes
