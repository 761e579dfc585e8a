// SupportService — the simulated customer-support facade and HashMap.
#include "platform/java/SupportService.h"

#include "platform/java/Instance.h"
#include "platform/java/Registry.h"
#include "platform/java/Value.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace java {
namespace {

// Simulates a support facade that mostly takes calls without acting on them, plus a small string
// map for its options. Two registration methods store receiver names in fields of the facade
// object, and init reads one of them back to call the host by name. The map's contents live
// outside the objects, in a table shared by its two methods.
constexpr const char* kInitReceiver = "initReceiver";
constexpr const char* kMessageReceiver = "messageReceiver";

void defineHashMap() {
    // Entries by object: simulated objects declare their fields up front.
    using Entries = std::map<std::uint64_t, std::map<std::string, std::string>>;
    // Both lambdas hold this pointer, so what put writes get can read, and the table lives as long
    // as either handler does. The outer key is the object's id, which keeps two maps with equal
    // keys apart.
    auto entries = std::make_shared<Entries>();
    Registry::define(kHashMapClass)
        .method("put", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                [entries](const std::shared_ptr<Instance>& self, const std::vector<Value>& args) {
                    auto& map = (*entries)[self->id()];
                    const std::string key = args.at(0).isNull() ? std::string() : args[0].asString();
                    // Taken before the change below, because put answers the old value: put("a",
                    // "1") on a new map gives null, and a following put("a", "2") gives "1".
                    Value previous = map.contains(key) ? Value::ofString(map[key]) : Value::null(Type::String);
                    // Storing null removes the entry, so a later get of that key answers null.
                    if (args.at(1).isNull()) map.erase(key);
                    else map[key] = args[1].asString();
                    return previous;
                })
        .method("get", "(Ljava/lang/String;)Ljava/lang/String;",
                [entries](const std::shared_ptr<Instance>& self, const std::vector<Value>& args) {
                    const auto& map = (*entries)[self->id()];
                    const auto found = args.at(0).isNull() ? map.end() : map.find(args[0].asString());
                    return found == map.end() ? Value::null(Type::String) : Value::ofString(found->second);
                });
}

Handler storeReceiver(const char* field) {
    // Captures the pointer and not the text, so `field` must outlive the handler; the constants
    // above do. A null argument is stored as well and leaves the object without a receiver.
    return [field](const std::shared_ptr<Instance>& self, const std::vector<Value>& args) {
        self->setField(field, args.at(0));
        return Value();
    };
}

void deliver(const std::shared_ptr<Instance>& facade, const char* field, const char* method, const std::string& text) {
    const Value& receiver = facade->field(field);
    // Without a registered receiver the callback is dropped silently. With one but no messenger
    // installed, sendMessage throws JavaError(NoMessenger).
    if (!receiver.isNull()) Registry::sendMessage(receiver.asString(), method, text);
}

}  // namespace

void defineSupportService(std::string_view className) {
    defineHashMap();
    // Spliced into the descriptors below, so that they name the same class that defineHashMap()
    // defines.
    const std::string map = JavaType::object(kHashMapClass).descriptor();

    ClassDef& facade = Registry::define(className);
    facade.field(kInitReceiver, Value::null(Type::String))
        .field(kMessageReceiver, Value::null(Type::String))
        .method("registerInitializationCallback", "(Ljava/lang/String;)V", storeReceiver(kInitReceiver))
        .method("registerMessageArrivedCallback", "(Ljava/lang/String;)V", storeReceiver(kMessageReceiver))
        .method("init", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
                [](const std::shared_ptr<Instance>& self, const std::vector<Value>&) {
                    // Runs inside the init call itself, so the host must register its receiver
                    // first; one registered later hears nothing of this init. The three arguments
                    // are ignored and the report is always "1".
                    deliver(self, kInitReceiver, "OnAIHelpInitialized", "1");
                    return Value();
                })
        .maskArguments("init");
    for (const char* setter : {"setName", "setUserName", "setUserId", "setServerId", "setSDKLanguage",
                               "setUnreadMessageFetchUid"})
        facade.method(setter, "(Ljava/lang/String;)V", &recordOnly);
    facade.method("showElva", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", &recordOnly)
        .method("showConversation", "(Ljava/lang/String;Ljava/lang/String;)V", &recordOnly)
        .method("showFAQSection", "(Ljava/lang/String;" + map + ")V", &recordOnly)
        .method("showFAQs", "(" + map + ")V", &recordOnly)
        .method("showSingleFAQ", "(Ljava/lang/String;" + map + ")V", &recordOnly)
        .method("setPushTokenAndPlatform", "(Ljava/lang/String;I)V", &recordOnly);
}

}  // namespace java
