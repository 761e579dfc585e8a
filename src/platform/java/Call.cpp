// Call — printing of recorded calls.
#include "platform/java/Call.h"

#include <ostream>

namespace java {

// Builds the one-line text of a recorded call, which the stream operator prints. An instance
// method reads "#7 com.example.Api.run()V", a constructor puts "new " before the "#", and a field
// sets ":" between name and type.
std::string Call::toString() const {
    std::string text = isStatic() ? "static " : member == Member::Constructor ? "new " : "";
    if (!isStatic()) text += "#" + std::to_string(objectId) + " ";
    text += className + "." + name + (member == Member::StaticField || member == Member::Field ? ":" : "") +
            signature;
    if (!args.empty()) {
        text += " [";
        for (std::size_t i = 0; i < args.size(); ++i) {
            const Value& arg = args[i];
            // Masking hides String values but still shows a null, and leaves arguments of other
            // types readable.
            const bool hidden = masked && arg.type().kind() == Type::String && !arg.isNull();
            text += (i ? ", " : "") + (hidden ? "(" + arg.type().name() + ") ***" : arg.toString());
        }
        text += "]";
    }
    return text;
}

std::ostream& operator<<(std::ostream& out, const Call& call) { return out << call.toString(); }

}  // namespace java
