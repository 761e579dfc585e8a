// Shader — the registry of included shaders.
#include "platform/engine/Shader.h"

#include "base/World.h"

#include <map>
#include <stdexcept>

namespace engine {
namespace {

// The included shaders of a client world.
struct Included {
    // The transparent comparator std::less<> lets find() search with a string_view directly,
    // without building a std::string for each lookup.
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> byName;
};

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& included() {
    return base::World::current().get<Included>().byName;
}

}  // namespace

Shader* Shader::include(std::string name) {
    if (name.empty()) throw std::invalid_argument("a shader needs a name");
    auto& shaders = included();
    if (auto found = shaders.find(name); found != shaders.end()) return found->second.get();
    // The name is copied here because it is moved into the map as the key below.
    auto shader = std::make_shared<Shader>(name);
    // Taken before the move, which leaves `shader` null; the map entry then holds the owning
    // reference behind the returned pointer.
    Shader* added = shader.get();
    shaders.emplace(std::move(name), std::move(shader));
    return added;
}

Shader* Shader::find(std::string_view name) {
    const auto& shaders = included();
    const auto found = shaders.find(name);
    return found == shaders.end() ? nullptr : found->second.get();
}

}  // namespace engine
