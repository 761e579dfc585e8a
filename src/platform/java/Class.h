// Class — a handle to a Java class: static method calls, static field reads
// and construction of objects, with Java types.
//
//   java::Class build("android.os.Build$VERSION");
//   int sdk = build.getStatic<int>("SDK_INT");
//   java::Object activity = player.getStatic<java::Object>("currentActivity");
//   bool found = helper.callStatic<bool>("isAssetExists", path);
//   java::Object rect = java::Class("android.graphics.Rect").construct();
//
// Making the handle looks the class up: an unknown class is
// JavaError(NoClass).  Calls follow the rules of Object (Object.h).
#pragma once

#include "platform/java/Handle.h"
#include "platform/java/Object.h"
#include "platform/java/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace java {

class ClassDef;

class Class {
public:
    Class() = default;  // empty
    // Dotted or slashed name; nested classes with '$'.
    explicit Class(std::string_view className);

    template <class R = void, class... A>
    R callStatic(std::string_view method, const A&... args) const {
        return resultAs<R>(invokeStatic(method, resultTypeOf<R>(), valuesOf(args...)));
    }
    template <class R>
    R getStatic(std::string_view field) const {
        return readStatic(field, JavaTraits<R>::type()).template as<R>();
    }
    template <class... A>
    Object construct(const A&... args) const {
        return constructWith(valuesOf(args...));
    }

    // The untyped forms of callStatic(), getStatic() and construct().
    Value invokeStatic(std::string_view method, const JavaType& result, const std::vector<Value>& args) const;
    Value readStatic(std::string_view field, const JavaType& type) const;
    Object constructWith(const std::vector<Value>& args) const;

    // The class name, dotted (kept after release, for messages).
    const std::string& name() const noexcept { return handle_.className(); }
    bool valid() const noexcept { return handle_.valid(); }
    void release() noexcept;

private:
    const std::shared_ptr<ClassDef>& def() const;

    Handle handle_;
    std::shared_ptr<ClassDef> def_;
};

}  // namespace java
