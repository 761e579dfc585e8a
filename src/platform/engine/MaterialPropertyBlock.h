// MaterialPropertyBlock — shader values a renderer applies over its shared
// material without changing the material itself: named floats, colours,
// vectors and textures.  A renderer keeps a copy of the block it is given.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/engine/Color.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Vector4.h"

namespace engine {

class MaterialPropertyBlock {
public:
    bool isEmpty() const noexcept { return values_.empty(); }
    void clear() noexcept { values_.clear(); }

    // Setting a name again replaces its value, whatever kind it had.
    void setFloat(const std::string& name, float value) { values_[name] = value; }
    void setColor(const std::string& name, Color value) { values_[name] = value; }
    void setVector(const std::string& name, Vector4 value) { values_[name] = value; }
    void setTexture(const std::string& name, std::shared_ptr<Texture2D> value) { values_[name] = std::move(value); }

    // The value under `name` when it is of that kind; 0, a clear colour, a
    // zero vector or null otherwise.
    float getFloat(const std::string& name) const { return get<float>(name).value_or(0.0f); }
    Color getColor(const std::string& name) const { return get<Color>(name).value_or(Color(0, 0, 0, 0)); }
    Vector4 getVector(const std::string& name) const { return get<Vector4>(name).value_or(Vector4()); }
    std::shared_ptr<Texture2D> getTexture(const std::string& name) const {
        return get<std::shared_ptr<Texture2D>>(name).value_or(nullptr);
    }
    bool has(const std::string& name) const { return values_.contains(name); }

private:
    using Value = std::variant<float, Color, Vector4, std::shared_ptr<Texture2D>>;

    template <class T>
    std::optional<T> get(const std::string& name) const {
        const auto found = values_.find(name);
        if (found == values_.end()) return std::nullopt;
        if (const T* value = std::get_if<T>(&found->second)) return *value;
        return std::nullopt;
    }

    std::map<std::string, Value> values_;
};

}  // namespace engine
