// Graph — its description attributes.
#include "platform/ui/Graph.h"

#include <stdexcept>

#include "platform/ui/Attributes.h"

namespace ui {

void Graph::setup(const pugi::xml_node& element) {
    Object::setup(element);
    const std::string shapeName = attributes::text(element, "shape", "rect");
    if (shapeName == "rect") shape = Shape::Rect;
    else if (shapeName == "ellipse") shape = Shape::Ellipse;
    else throw std::invalid_argument("<graph name=\"" + name() + "\">: shape=\"" + shapeName + "\" is not rect or ellipse");
    fillColor = attributes::color(element, "color", fillColor);
}

}  // namespace ui
