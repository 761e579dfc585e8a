// Class — static calls, static fields and construction through the simulated class.
#include "platform/java/Class.h"

#include "platform/java/ClassDef.h"
#include "platform/java/Instance.h"
#include "platform/java/JavaError.h"
#include "platform/java/Registry.h"

namespace java {

// Binds a class name to its ClassDef once, at construction, and forwards calls, field reads and
// object creation to it. Access goes through def(), which checks the handle first, since def_ is
// null in an empty or released Class.
Class::Class(std::string_view className) : def_(Registry::find(className)) {
    if (!def_) throw JavaError(JavaError::Kind::NoClass, "Java class not found: " + std::string(className));
    handle_ = Handle(def_->name());
}

const std::shared_ptr<ClassDef>& Class::def() const {
    handle_.check("class");
    return def_;
}

Value Class::invokeStatic(std::string_view method, const JavaType& result, const std::vector<Value>& args) const {
    return def()->invoke(Member::StaticMethod, nullptr, method, result, args);
}

Value Class::readStatic(std::string_view field, const JavaType& type) const { return def()->read(nullptr, field, type); }

Object Class::constructWith(const std::vector<Value>& args) const {
    auto instance = Registry::newInstance(def()->name());
    // The instance exists before its constructor runs, so the handler receives it as self. def_
    // can be used directly because def() has just checked the handle.
    def_->invoke(Member::Constructor, instance, "<init>", Type::Void, args);
    return Object(std::move(instance));
}

void Class::release() noexcept {
    handle_.release();
    def_.reset();
}

}  // namespace java
