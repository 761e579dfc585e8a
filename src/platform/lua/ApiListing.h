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
};

// The classes registered with `env` under a script name, and the classes
// with a script name that their members name, sorted by name.
std::vector<ApiClass> listApi(Env& env);

}  // namespace lua
