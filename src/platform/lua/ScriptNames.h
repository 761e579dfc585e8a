// ScriptNames — the script name of every registered class, per client
// world: the one place a class is named for scripts is its registration
// (lua::Class), which records the name here.  Messages name a class by this
// name ("Engine.Transform expected"), and lookups of a class by name read it.
//
// A later registration of a type or a name replaces the earlier record (each
// environment checks its own names when they are registered); what nameOf
// and find return stays valid until the next record.  The world's thread
// only; each world records the names its own environments register.
#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace lua {

struct ScriptName {
    std::string name;  // qualified: "KSFramework.Main", "Engine.Transform"
    std::type_index type;
};

class ScriptNames {
public:
    ScriptNames() = delete;

    static void record(std::string_view name, const std::type_info& type);
    // The script name of `type`, or null while it has none.
    static const std::string* nameOf(const std::type_info& type);
    // The class of that name, or null.
    static const ScriptName* find(std::string_view name);
    // Every record, in the order of the registrations.
    static const std::vector<ScriptName>& all();
};

}  // namespace lua
