// CrashAgent — the simulated crash-report agent's static methods.
#include "platform/java/CrashAgent.h"

#include "platform/java/Registry.h"
#include "platform/java/Value.h"

#include <memory>
#include <vector>

namespace java {
// Defines a class whose setup calls are recorded without effect, except that init sets a flag
// which isInitialized reads. The two handlers share the flag through a shared_ptr, and each
// definition starts with a new one at false. The masking of init has to follow its definition,
// because maskArguments() marks existing methods.
void defineCrashAgent(std::string_view className) {
    auto initialised = std::make_shared<bool>(false);
    Registry::define(className)
        .staticMethod("setDebugMode", "(Z)V", &recordOnly)
        .staticMethod("setDefaults", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;J)V", &recordOnly)
        .staticMethod("init", "(Ljava/lang/String;)V",
                      [initialised](const std::shared_ptr<Instance>&, const std::vector<Value>&) {
                          *initialised = true;
                          return Value();
                      })
        .maskArguments("init")
        .staticMethod("setUserId", "(Ljava/lang/String;)V", &recordOnly)
        .staticMethod("enableExceptionHandler", "()V", &recordOnly)
        .staticMethod("isInitialized", "()Z", [initialised](const std::shared_ptr<Instance>&, const std::vector<Value>&) {
            // The flag is read at call time: answerOr receives false before init and true after
            // it.
            return Registry::answerOr("isInitialized", Value::ofBoolean(*initialised));
        });
}

}  // namespace java
