// Instance — per-object field storage.
#include "platform/java/Instance.h"

#include "platform/java/ClassDef.h"
#include "platform/java/JavaError.h"

namespace java {

// Gives each object its own copy of the class's instance fields, so a write to one object leaves
// the others and the class's initial values alone. Reads and writes share one lookup, and writes
// then pass through Field's type check.
Instance::Instance(std::shared_ptr<ClassDef> classDef, std::uint64_t id)
    : classDef_(std::move(classDef)), id_(id), fields_(classDef_->instanceFields()) {}

const std::string& Instance::className() const noexcept { return classDef_->name(); }

// Self is Instance or const Instance, so the returned field is writable just for setField.
template <class Self>
auto& Instance::find(Self& self, std::string_view name) {
    const auto it = self.fields_.find(name);
    if (it == self.fields_.end())
        throw JavaError(JavaError::Kind::NoMember,
                        "Java class " + self.className() + " has no field " + std::string(name));
    return it->second;
}

const Field& Instance::declaredField(std::string_view name) const { return find(*this, name); }

const Value& Instance::field(std::string_view name) const { return declaredField(name).value; }

void Instance::setField(std::string_view name, Value value) {
    find(*this, name).assign(className(), name, std::move(value));
}

}  // namespace java
