// Graph — a filled shape: a rectangle or an ellipse filling its size.
#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Object.h"

namespace ui {

class Graph : public Object {
public:
    enum class Shape { Rect, Ellipse };

    const char* kind() const override { return "graph"; }

    Shape shape = Shape::Rect;
    Color fillColor;

    // With HitTestMode::Shape, an ellipse is hit only inside its ellipse.
    bool hitTest(float localX, float localY) const override;

    // shape="rect|ellipse" color="#rrggbb"
    void setup(const pugi::xml_node& element) override;
};

}  // namespace ui
