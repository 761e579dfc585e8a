// Instance — an object of the simulated Java side: its class, its identity and
// its instance fields.  Made by Registry::newInstance or by a construction
// through a Class handle; the host reaches it through Object handles, and
// simulated methods receive it as `self`.
#pragma once

#include "platform/java/Field.h"
#include "platform/java/Value.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace java {

class ClassDef;

class Instance {
public:
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Unique in the process; the record's Call::objectId.
    std::uint64_t id() const noexcept { return id_; }
    const std::string& className() const noexcept;
    const std::shared_ptr<ClassDef>& classDef() const noexcept { return classDef_; }

    // Throw JavaError(NoMember) for a field the class did not declare.
    const Value& field(std::string_view name) const;
    const Field& declaredField(std::string_view name) const;
    void setField(std::string_view name, Value value);

private:
    friend class Registry;
    // Starts with the instance fields the class declares, at their initial values.
    Instance(std::shared_ptr<ClassDef> classDef, std::uint64_t id);
    // Drops the field values, breaking reference cycles between objects.
    void clearFields() noexcept { fields_.clear(); }

    template <class Self>
    static auto& find(Self& self, std::string_view name);

    std::shared_ptr<ClassDef> classDef_;
    std::uint64_t id_;
    std::map<std::string, Field, std::less<>> fields_;
};

}  // namespace java
