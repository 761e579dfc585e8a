// Call — one entry of the simulated Java side's record: a method call, a
// construction or a field read, with its arguments and their Java types.
#pragma once

#include "platform/java/Value.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace java {

enum class Member { StaticMethod, Method, Constructor, StaticField, Field };

struct Call {
    Member member = Member::StaticMethod;
    std::string className;   // dotted, "android.graphics.Rect"
    std::string name;        // method or field name; "<init>" for a constructor
    std::string signature;   // the declared descriptor: "(Ljava/lang/String;I)V", "I" for a field
    std::vector<Value> args;
    std::uint64_t objectId = 0;  // the object called, built or read; 0 for static members
    // The member takes credentials (ClassDef::maskArguments): the record
    // keeps them, the printed form shows its String arguments as "***".
    bool masked = false;

    bool isStatic() const noexcept { return member == Member::StaticMethod || member == Member::StaticField; }
    // "static com.example.Api.login(Ljava/lang/String;I)V [(java.lang.String) \"a\", (int) 1]";
    // one line whatever the arguments hold.
    std::string toString() const;
};

std::ostream& operator<<(std::ostream& out, const Call& call);

}  // namespace java
