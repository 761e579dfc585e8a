// ClassDef — a Java class of the simulated Java side, implemented in C++:
// its static methods, instance methods, constructors and fields, each method
// a handler that receives the typed arguments and answers as programmed.
//
// Defining a member with the name and parameter types of an earlier one
// replaces it, so a test can reprogram an answer; members that differ in
// parameter types are overloads.  A class that declares no constructor has
// the implicit no-argument one, as in Java.  Dispatch (used by the Class and
// Object handles) finds the member, records the call with Registry, runs the
// handler and checks that its answer has the declared Java type.  A handler
// models a Java throw by throwing JavaException.
#pragma once

#include "platform/java/Call.h"
#include "platform/java/Field.h"
#include "platform/java/Signature.h"
#include "platform/java/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace java {

class Instance;

// `self` is the object called (or being constructed); null for static methods.
// Returns the result: Value() for void.
using Handler = std::function<Value(const std::shared_ptr<Instance>& self, const std::vector<Value>& args)>;

// The handler of a void method whose call is all that matters: it is
// recorded, and nothing happens.
inline Value recordOnly(const std::shared_ptr<Instance>&, const std::vector<Value>&) { return Value(); }

class ClassDef {
public:
    // `name` in dotted form; Registry::define validates it.
    explicit ClassDef(std::string name);
    ClassDef(const ClassDef&) = delete;
    ClassDef& operator=(const ClassDef&) = delete;

    const std::string& name() const noexcept { return name_; }

    // `descriptor` is a JNI method descriptor, "(Ljava/lang/String;I)Z".
    ClassDef& staticMethod(std::string_view name, std::string_view descriptor, Handler handler);
    ClassDef& method(std::string_view name, std::string_view descriptor, Handler handler);
    // The descriptor's result must be void: "(II)V".
    ClassDef& constructor(std::string_view descriptor, Handler handler);
    // The field's type is the initial value's type; a null of a class type
    // gives a field of that class.
    ClassDef& staticField(std::string_view name, Value value);
    ClassDef& field(std::string_view name, Value initial);

    // The methods and static methods of this name take credentials: their
    // calls are recorded in full but print their String arguments masked.
    // Applies to the overloads defined so far.
    ClassDef& maskArguments(std::string_view name);
    // The result types of the methods and static methods of this name.
    std::vector<JavaType> resultTypes(std::string_view name) const;

    // Changes a static field's value at run time (type-checked).
    void setStaticField(std::string_view name, Value value);
    const std::map<std::string, Field, std::less<>>& instanceFields() const noexcept { return fields_; }

    // Calls a static method (`self` null), an instance method or a
    // constructor (`self` the new object), expecting a `result` type.
    Value invoke(Member member, const std::shared_ptr<Instance>& self, std::string_view name,
                 const JavaType& result, const std::vector<Value>& args) const;
    // Reads a static field (`self` null) or a field of `self`.
    Value read(const std::shared_ptr<Instance>& self, std::string_view name, const JavaType& expected) const;

    // Drops every member (and whatever their handlers and fields hold), so
    // that objects referring to this class cannot keep it alive in a cycle.
    void clear();

private:
    struct Method {
        std::string name;
        Signature signature;
        Handler handler;
        bool masked = false;
    };

    void define(std::vector<Method>& table, std::string_view name, std::string_view descriptor, Handler handler);
    const std::vector<Method>& table(Member member) const;
    std::string qualified(std::string_view member, const std::string& signature) const;

    std::string name_;
    std::vector<Method> staticMethods_;
    std::vector<Method> methods_;
    std::vector<Method> constructors_;
    std::map<std::string, Field, std::less<>> staticFields_;
    std::map<std::string, Field, std::less<>> fields_;
};

}  // namespace java
