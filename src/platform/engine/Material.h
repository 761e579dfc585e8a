// Material — a drawing asset: the shader it uses and the render queue that
// orders it among others (lower queues draw first).
#pragma once

#include "platform/engine/Object.h"
#include "platform/engine/Shader.h"

#include <string>
#include <utility>

namespace engine {

class Material : public Object {
public:
    // The queue of opaque geometry, where a material starts.
    static constexpr int GeometryQueue = 2000;

    explicit Material(std::string name) : Object(std::move(name)) {}

    Ref<Shader> shader;
    int renderQueue = GeometryQueue;
};

}  // namespace engine
