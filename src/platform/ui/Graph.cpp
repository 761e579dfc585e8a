// Graph — its description attributes.
#include "platform/ui/Graph.h"

#include <stdexcept>

#include "platform/ui/Attributes.h"

namespace ui {

// Reads the shape and colour from a description element and narrows hit testing to the ellipse
// when asked. A missing shape means a rectangle; an unknown one throws with the object's name.
void Graph::setup(const pugi::xml_node& element) {
    Object::setup(element);
    const std::string shapeName = attributes::text(element, "shape", "rect");
    if (shapeName == "rect") shape = Shape::Rect;
    else if (shapeName == "ellipse") shape = Shape::Ellipse;
    else throw std::invalid_argument("<graph name=\"" + name() + "\">: shape=\"" + shapeName + "\" is not rect or ellipse");
    fillColor = attributes::color(element, "color", fillColor);
}

bool Graph::hitTest(float localX, float localY) const {
    if (!Object::hitTest(localX, localY)) return false;
    if (hitTestMode != HitTestMode::Shape || shape != Shape::Ellipse) return true;
    // Scales the box to -1..1 on both axes. In a 100 by 50 ellipse the corner (100, 0) becomes (1,
    // -1), whose sum 2 is a miss.
    const float dx = (localX - width / 2) / (width / 2), dy = (localY - height / 2) / (height / 2);
    return dx * dx + dy * dy <= 1;
}

}  // namespace ui
