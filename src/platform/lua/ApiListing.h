// ApiListing — what scripts of an environment can reach, as the
// registrations recorded it (lua::Class): each class under its script name
// with its base and its members, each member with its kind and, for
// functions, the parameter and result types of every overload.  The type
// names are the script-facing ones: "integer", "number", "string",
// "boolean", "table", "function", "any", a class's script name, "T or nil",
// "vector<T>", "map<K, V>"; "..." is the trailing rest of the arguments
// (as a parameter) or several values (as a result).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/lua/MemberKind.h"

namespace lua {

class Env;

struct ApiSignature {
    std::vector<std::string> parameters;
    std::string result;  // "" for none
};

struct ApiMember {
    std::string name;  // "" for the constructor
    MemberKind kind = MemberKind::Method;
    std::vector<ApiSignature> overloads;  // functions: one per overload, in registration order
    std::string type;                     // fields and properties: the value's type
    bool readOnly = false;
};

struct ApiClass {
    std::string name;  // "KSFramework.Main"
    std::string base;  // "" for none
    std::vector<ApiMember> members;  // by kind (constructor, statics, instance members), then name
    // An enumeration (lua::Enum): its values in registration order, and no
    // members but its conversion From.
    bool enumeration = false;
    std::vector<std::pair<std::string, long long>> values;
};

// The classes registered with `env` under a script name, the classes with a
// script name that their members name, and the enumerations, sorted by name.
std::vector<ApiClass> listApi(Env& env);

}  // namespace lua
