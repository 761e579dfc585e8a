// MemberKind — the kinds of member a registered class offers scripts.
#pragma once

namespace lua {

enum class MemberKind { Constructor, Method, StaticMethod, Field, Property, StaticField, StaticProperty };

// "constructor", "method", "static method", "field", ...
const char* kindName(MemberKind kind) noexcept;

inline bool isStatic(MemberKind kind) noexcept {
    return kind == MemberKind::StaticMethod || kind == MemberKind::StaticField || kind == MemberKind::StaticProperty;
}

}  // namespace lua
