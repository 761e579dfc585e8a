// Object — a handle to a Java object: instance method calls and field reads
// with Java types.
//
//   auto view = player.call<java::Object>("getView");
//   bool ok = activity.call<bool>("canAccessCamera");
//   activity.call("reportServerCode", serverId, roleId, roleName);
//   int height = rect.get<int>("height");
//
// The call's argument types (see JavaTraits in Value.h) and its expected
// result type make the Java signature looked up; a missing class member, a
// signature that matches no overload or a result of another type is a
// JavaError naming class, method and signature; an exception thrown in Java
// is a JavaException.  A default-constructed handle is empty; release()
// gives the reference back; either way the handle then refuses use.
#pragma once

#include "platform/java/Handle.h"
#include "platform/java/Value.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace java {

class Instance;

class Object {
public:
    Object() = default;
    // A new reference to a simulated object; `instance` must not be null.
    explicit Object(std::shared_ptr<Instance> instance);

    template <class R = void, class... A>
    R call(std::string_view method, const A&... args) const {
        return resultAs<R>(invoke(method, resultTypeOf<R>(), valuesOf(args...)));
    }
    template <class R>
    R get(std::string_view field) const {
        return read(field, JavaTraits<R>::type()).template as<R>();
    }

    // The untyped forms of call() and get().
    Value invoke(std::string_view method, const JavaType& result, const std::vector<Value>& args) const;
    Value read(std::string_view field, const JavaType& type) const;

    // The object as an argument value; throws JavaError(InvalidHandle) when
    // the handle is not valid.
    Value value() const;
    // The object's Java class (kept after release, for messages).
    const std::string& className() const noexcept { return handle_.className(); }
    // The object's identity, as in Call::objectId.
    std::uint64_t id() const;

    bool valid() const noexcept { return handle_.valid(); }
    void release() noexcept;

private:
    const std::shared_ptr<Instance>& instance() const;

    Handle handle_;
    std::shared_ptr<Instance> instance_;
};

template <>
struct JavaTraits<Object> {
    static constexpr bool reference = true;
    static JavaType type() { return Type::Object; }
    static Value toValue(const Object& object) { return object.value(); }
    static Object fromValue(const Value& value) { return Object(value.asInstance()); }
};

}  // namespace java
