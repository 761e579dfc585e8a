// MemberKind — the kinds of member a registered class offers scripts.
#pragma once

namespace lua {

// An Operator is a metamethod of the class's objects ("__add", "__eq", ...).
enum class MemberKind { Constructor, Method, StaticMethod, Field, Property, StaticField, StaticProperty, Operator };

// "constructor", "method", "static method", "field", ...
const char* kindName(MemberKind kind) noexcept;

inline bool isStatic(MemberKind kind) noexcept {
    return kind == MemberKind::StaticMethod || kind == MemberKind::StaticField || kind == MemberKind::StaticProperty;
}

}  // namespace lua
