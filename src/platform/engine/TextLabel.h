// TextLabel — a component showing one text in the engine's own interface.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class TextLabel : public Component {
public:
    std::shared_ptr<Component> clone() const override { return std::make_shared<TextLabel>(*this); }

    std::string text;
};

}  // namespace engine
