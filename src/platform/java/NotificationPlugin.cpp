// NotificationPlugin — the simulated notification manager and action classes.
#include "platform/java/NotificationPlugin.h"

#include "platform/java/Instance.h"
#include "platform/java/JavaType.h"
#include "platform/java/Registry.h"
#include "platform/java/Value.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace java {
namespace {

// Simulates a notification manager whose scheduling calls are just recorded, and an action object
// that stores what its setters receive. The table of setters drives the action class, giving each
// field its type, initial value and setter. actOnNotification plays the user's tap: it searches
// the recorded calls for the id, takes the action object from the last argument and sends a
// message to the receiver named in its fields. The classes must be defined and a notification
// scheduled before that can succeed.
struct ActionField {
    const char* setter;
    const char* field;
    Value initial;
};

const std::vector<ActionField>& actionFields() {
    static const std::vector<ActionField> fields = {
        {"setIdentifier", "identifier", Value::null(Type::String)},
        {"setTitle", "title", Value::null(Type::String)},
        {"setIcon", "icon", Value::null(Type::String)},
        {"setForeground", "foreground", Value::ofBoolean(false)},
        {"setGameObject", "gameObject", Value::null(Type::String)},
        {"setHandlerMethod", "handlerMethod", Value::null(Type::String)},
    };
    return fields;
}

void defineAction(std::string_view className) {
    ClassDef& action = Registry::define(className);
    for (const ActionField& entry : actionFields()) {
        // Derived from the initial value's type, so setter and field cannot disagree:
        // setForeground gets "(Z)V" and setTitle "(Ljava/lang/String;)V".
        const std::string descriptor =
            "(" + entry.initial.type().descriptor() + ")V";
        action.field(entry.field, entry.initial)
            .method(entry.setter, descriptor,
                    [field = entry.field](const std::shared_ptr<Instance>& self, const std::vector<Value>& args) {
                        // setField checks the type again and throws WrongType on a mismatch.
                        self->setField(field, args.at(0));
                        return Value();
                    });
    }
}

// A JNI descriptor from its parameter letters: S String, I int, J long,
// L long[], A the action; the result is void.
std::string descriptor(std::string_view params, const std::string& action) {
    // "IJ" becomes "(IJ)V" and an empty list "()V". An unknown letter is a mistake in this file's
    // own tables, hence logic_error.
    std::string text = "(";
    for (const char p : params) {
        switch (p) {
        case 'S': text += "Ljava/lang/String;"; break;
        case 'I': text += "I"; break;
        case 'J': text += "J"; break;
        case 'L': text += "[J"; break;
        case 'A': text += action; break;
        default: throw std::logic_error("notification descriptor letter " + std::string(1, p));
        }
    }
    return text + ")V";
}

// The emptiness test must precede args[0]. Both scheduling methods take the id as their first
// parameter.
bool schedules(const Call& call, std::string_view managerClass, std::int32_t id) {
    return call.member == Member::StaticMethod && call.className == managerClass &&
           (call.name == "SetNotification" || call.name == "SetRepeatingNotification") && !call.args.empty() &&
           call.args[0] == Value::ofInt(id);
}

}  // namespace

void defineNotificationPlugin(const NotificationPluginNames& names) {
    defineAction(names.actionClass);
    // The letter A expands to this text. It ends both scheduling signatures, which is why
    // actOnNotification finds the action at args.back().
    const std::string action = JavaType::object(names.actionClass).descriptor();
    Registry::define(names.managerClass)
        .staticMethod("SetNotification", descriptor("IJSSSSSISIISSISSA", action), &recordOnly)
        .staticMethod("SetRepeatingNotification", descriptor("IJSSSSSJISIISSISSA", action), &recordOnly)
        .staticMethod("CreateChannel", descriptor("SSSISIIILS", action), &recordOnly)
        .staticMethod("CancelPendingNotification", descriptor("I", action), &recordOnly)
        .staticMethod("ClearShowingNotifications", descriptor("", action), &recordOnly)
        .staticMethod("CallLuaFun", descriptor("", action), &recordOnly)
        .staticMethod("GetImgId", "(Ljava/lang/String;)I", [](const std::shared_ptr<Instance>&, const std::vector<Value>&) {
            return Registry::answerOr("GetImgId", Value::ofInt(0));
        });
}

void actOnNotification(std::string_view managerClass, std::int32_t id) {
    // Normalised to dots so that a slashed name also matches the class name in the record.
    const std::string manager = javaClassName(managerClass);
    // Held as a local copy, so calls recorded while the receiver runs do not alter the list being
    // read.
    const std::vector<Call> calls = Registry::calls();
    // Walks from the newest call back, so if id 7 was scheduled twice the later one is acted on.
    for (auto call = calls.rbegin(); call != calls.rend(); ++call) {
        if (!schedules(*call, manager, id)) continue;
        const Value& action = call->args.back();
        // Stops rather than looking further back: an older notification under the same id does not
        // stand in for the newest one. The same holds for a missing receiver below.
        if (action.isNull()) break;
        const auto& instance = action.asInstance();
        const Value& object = instance->field("gameObject");
        const Value& method = instance->field("handlerMethod");
        const Value& identifier = instance->field("identifier");
        if (object.isNull() || method.isNull()) break;
        // The receiver gets the action's identifier as text, or an empty string when none was set.
        Registry::sendMessage(object.asString(), method.asString(),
                              identifier.isNull() ? std::string() : identifier.asString());
        return;
    }
    // Reached both when no call matches the id and when the newest match has no action, object or
    // method.
    throw std::out_of_range("no notification with a receiver was scheduled under the id " + std::to_string(id));
}

}  // namespace java
