// Shader — a named drawing program.  The shaders the program ships with are
// "included": registered once by name, kept for the whole client world and
// found by name from then on.  The world's thread only.
#pragma once

#include "platform/engine/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class Shader : public Object {
public:
    explicit Shader(std::string name) : Object(std::move(name)) {}

    // The included shader of that name, made and registered on first
    // inclusion; an empty name throws std::invalid_argument.
    static Shader* include(std::string name);
    // The included shader of that name, or null.
    static Shader* find(std::string_view name);
};

}  // namespace engine
