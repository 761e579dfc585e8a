// Object — instance calls through the object's simulated class.
#include "platform/java/Object.h"

#include "platform/java/ClassDef.h"
#include "platform/java/Instance.h"
#include "platform/java/JavaError.h"

namespace java {
namespace {

// Turns calls on an object handle into calls on the simulated class behind it. The header's typed
// call() and get() end in invoke() and read(), which pass through instance() so that the handle is
// checked before the object is touched, then forward to the object's ClassDef.
std::shared_ptr<Instance> required(std::shared_ptr<Instance> instance) {
    if (!instance) throw JavaError(JavaError::Kind::NullValue, "a Java object handle cannot refer to null");
    return instance;
}

}  // namespace

Object::Object(std::shared_ptr<Instance> instance) : instance_(required(std::move(instance))) {
    handle_ = Handle(instance_->className());
}

const std::shared_ptr<Instance>& Object::instance() const {
    handle_.check("object");
    return instance_;
}

Value Object::invoke(std::string_view method, const JavaType& result, const std::vector<Value>& args) const {
    const auto& self = instance();
    return self->classDef()->invoke(Member::Method, self, method, result, args);
}

Value Object::read(std::string_view field, const JavaType& type) const {
    const auto& self = instance();
    return self->classDef()->read(self, field, type);
}

Value Object::value() const { return Value::ofObject(instance()); }

std::uint64_t Object::id() const { return instance()->id(); }

// Leaves instance_ null, which is harmless because instance() checks handle_ before handing it
// out. className() still works, as it asks the handle and not the object.
void Object::release() noexcept {
    handle_.release();
    instance_.reset();
}

}  // namespace java
