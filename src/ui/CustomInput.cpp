// CustomInput — the plugin object's life and the plugin's reports.
#include "ui/CustomInput.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "base/BuildSettings.h"
#include "base/Console.h"
#include "base/Utf8.h"
#include "base/World.h"
#include "platform/engine/Object.h"
#include "platform/java/Class.h"
#include "platform/lua/ScriptCallback.h"
#include "platform/lua/Value.h"

namespace KSFramework {
namespace {

// The component the plugin reports to.
struct Instance {
    engine::Ref<CustomInput> component;
};

// The callbacks of the box the scripts showed last.
struct ScriptState {
    static constexpr bool perGeneration = true;
    lua::Function inputCB;
    lua::Function enterCb;
    lua::Function keyboardHCB;
};

engine::Ref<CustomInput>& instanceRef() { return base::World::current().get<Instance>().component; }
ScriptState& scriptState() { return base::World::current().get<ScriptState>(); }

CustomInput& instance() {
    CustomInput* component = instanceRef().get();
    if (!component) throw std::logic_error("CustomInput: no CustomInput component exists");
    return *component;
}

// The data as the callbacks get it: strings as they are, numbers and the
// rest in their JSON text (842 arrives as "842").
std::string dataText(const nlohmann::json& data) {
    return data.is_string() ? data.get<std::string>() : data.dump();
}

// What the user typed is counted in characters, not in UTF-8 bytes.
std::size_t charactersOf(const nlohmann::json& data) { return base::Utf8::decode(dataText(data)).size(); }

// A copy of the callback is called: it may show the box again, which
// replaces the stored ones.
void callIfSet(const char* what, lua::Function callback, const std::vector<lua::Value>& args) {
    if (!callback.empty()) lua::callGuarded(what, [&] { callback.call(args); });
}

}  // namespace

CustomInput::CustomInput() { answer("OnCustomInputAction", &CustomInput::OnCustomInputAction); }

void CustomInput::awake() { instanceRef() = this; }

void CustomInput::onDestroy() {
    engine::Ref<CustomInput>& current = instanceRef();
    if (current.get() == this) current = nullptr;
}

void CustomInput::Show(const std::string& text, bool multiLines, const lua::Function& inputCB,
                       const lua::Function& enterCb, const lua::Function& keyboardHCB) {
    CustomInput& self = instance();
    ScriptState& callbacks = scriptState();
    callbacks.inputCB = inputCB;
    callbacks.enterCb = enterCb;
    callbacks.keyboardHCB = keyboardHCB;
    if (self._input.valid()) {
        self._input.call("setText", text);
        return;
    }
    java::Object input = java::Class(BuildSettings::Get("TextInputClass")).construct();
    input.call("show", text, multiLines);
    self._input = std::move(input);
}

void CustomInput::Close() {
    CustomInput& self = instance();
    if (!self._input.valid()) return;
    self._input.call("close");
    self._input.release();
    // An empty object makes valid() false, so a later Show builds a new box instead of writing to
    // the closed one.
    self._input = java::Object();
}

void CustomInput::OnCustomInputAction(const std::string& jsonData) {
    const nlohmann::json report = nlohmann::json::parse(jsonData, nullptr, false);
    const auto code = report.is_object() ? report.find("code") : report.end();
    const bool hasCode = report.is_object() && code != report.end() && code->is_number_integer();
    const auto data = hasCode ? report.find("data") : report.end();
    const bool hasData = hasCode && data != report.end();
    // The code and the size of the data, not the data: it may be a password.
    base::Console::log("=================OnCustomInputAction   :  code " +
                         (hasCode ? code->dump() : std::string("none")) + ", " +
                         std::to_string(hasData ? charactersOf(*data) : 0) + " characters of data");
    if (!hasCode) return;
    switch (code->get<std::int64_t>()) {
    case 2:
        if (!hasData) return;
        base::Console::log("text input = " + std::to_string(charactersOf(*data)) + " characters");
        callIfSet("The text-input callback", scriptState().inputCB, {lua::Value(dataText(*data))});
        break;
    case 1:
        if (!hasData) return;
        base::Console::log("keyboard height = " + dataText(*data));
        callIfSet("The keyboard-height callback", scriptState().keyboardHCB, {lua::Value(dataText(*data))});
        break;
    case 0:
        base::Console::log("close or return for singleline");
        callIfSet("The input-ended callback", scriptState().enterCb, {});
        break;
    default: break;
    }
}

}  // namespace KSFramework
