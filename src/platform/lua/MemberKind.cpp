// MemberKind — the kinds' names in listings.
#include "platform/lua/MemberKind.h"

namespace lua {

// Turns a member kind into the lower-case phrase used for it in text. The switch has no default
// label, so a value outside the enumerators reaches the closing return and yields "member", never
// null.
const char* kindName(MemberKind kind) noexcept {
    switch (kind) {
    case MemberKind::Constructor: return "constructor";
    case MemberKind::Method: return "method";
    case MemberKind::StaticMethod: return "static method";
    case MemberKind::Field: return "field";
    case MemberKind::Property: return "property";
    case MemberKind::StaticField: return "static field";
    case MemberKind::StaticProperty: return "static property";
    case MemberKind::Operator: return "operator";
    }
    return "member";
}

}  // namespace lua
