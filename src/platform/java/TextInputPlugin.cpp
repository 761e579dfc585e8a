// TextInputPlugin — the simulated text-input plugin's methods.
#include "platform/java/TextInputPlugin.h"

#include "platform/java/Registry.h"
#include "platform/java/Value.h"

#include <memory>
#include <vector>

namespace java {
// Gives the class three void methods that share the handler recordOnly; this code itself keeps no
// text and sends the host nothing.
void defineTextInputPlugin(std::string_view className) {
    Registry::define(className)
        .method("show", "(Ljava/lang/String;Z)V", &recordOnly)
        .method("setText", "(Ljava/lang/String;)V", &recordOnly)
        .method("close", "()V", &recordOnly);
}

}  // namespace java
