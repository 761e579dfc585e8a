// PlaceholderText — script values as the texts that fill "{0}" placeholders.
#include "script/PlaceholderText.h"

#include "base/Log.h"

namespace KSFramework {

namespace {

// Turns a list of Lua values into strings, one for one and in order, with LogArg formatting the
// booleans and numbers. A table or function contributes only its type name.
std::string placeholderText(const lua::Value& value) {
    switch (value.type()) {
        case lua::Value::Type::Nil: return "";
        case lua::Value::Type::Boolean: return KSFramework::LogArg(value.asBoolean()).text();
        case lua::Value::Type::Integer: return KSFramework::LogArg(value.asInteger()).text();
        case lua::Value::Type::Number: return KSFramework::LogArg(value.asNumber()).text();
        case lua::Value::Type::String: return value.asString();
        default: return value.typeName();
    }
}

}  // namespace

std::vector<std::string> placeholderTexts(const std::vector<lua::Value>& values) {
    std::vector<std::string> texts;
    texts.reserve(values.size());
    // Nil keeps its slot as an empty string: "a", nil, "b" gives "a", "", "b", so {2} still finds
    // "b".
    for (const lua::Value& value : values) texts.push_back(placeholderText(value));
    return texts;
}

}  // namespace KSFramework
