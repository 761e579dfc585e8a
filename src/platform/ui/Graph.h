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

    // shape="rect|ellipse" color="#rrggbb"
    void setup(const pugi::xml_node& element) override;
};

}  // namespace ui
