// ApiText — members in the order the listing gives them.
#include "ApiText.h"

#include "base/Text.h"

namespace kshost {
namespace {

// Keeps what follows the last dot: "KSFramework.Main" gives "Main". Without a dot, rfind returns
// npos, npos + 1 wraps to 0 and the whole name is kept.
std::string leafName(const std::string& qualified) { return qualified.substr(qualified.rfind('.') + 1); }

void appendMember(std::string& out, const lua::ApiClass& cls, const lua::ApiMember& member) {
    // A constructor is shown under its class's leaf name, whatever name the listing gave the
    // member.
    const std::string name = member.kind == lua::MemberKind::Constructor ? leafName(cls.name) : member.name;
    // A member without overloads is printed as a value, with a type and no parentheses.
    if (member.overloads.empty()) {
        out += "  " + std::string(lua::kindName(member.kind)) + ' ' + name + ": " + member.type;
        out += member.readOnly ? " (read-only)\n" : "\n";
        return;
    }
    const std::size_t count = member.overloads.size();
    for (std::size_t i = 0; i < count; ++i) {
        const lua::ApiSignature& signature = member.overloads[i];
        out += "  " + std::string(lua::kindName(member.kind)) + ' ' + name + '(' +
               base::joined(signature.parameters, ", ") + ')';
        if (!signature.result.empty()) out += " -> " + signature.result;
        // Overloads are numbered from 1, and only when there are several, as in "[overload 1 of
        // 2]"; a single signature stays unmarked.
        if (count > 1) out += "  [overload " + std::to_string(i + 1) + " of " + std::to_string(count) + ']';
        out += '\n';
    }
}

}  // namespace

std::string apiText(const std::vector<lua::ApiClass>& classes) {
    std::string out;
    for (const lua::ApiClass& cls : classes) {
        // Puts a blank line between blocks but not before the first one.
        if (!out.empty()) out += '\n';
        out += (cls.enumeration ? "enum " : "class ") + cls.name;
        if (!cls.base.empty()) out += " : " + cls.base;
        out += '\n';
        for (const auto& [name, value] : cls.values) out += "  value " + name + " = " + std::to_string(value) + '\n';
        for (const lua::ApiMember& member : cls.members) appendMember(out, cls, member);
    }
    return out;
}

}  // namespace kshost
