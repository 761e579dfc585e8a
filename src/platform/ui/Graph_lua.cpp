// Graph_lua — UI.Graph, UI.GraphShape and UI.Group.
#include "ui/Graph.h"

#include "lua/Class.h"
#include "lua/Enum.h"
#include "ui/ColorText.h"
#include "ui/Glue.h"
#include "ui/Group.h"

namespace ui {
namespace {

std::string colorOf(const Graph& graph) { return graph.fillColor.text(); }
void setColorOf(Graph& graph, const std::string& text) { graph.fillColor = colorFromText(text); }

}  // namespace

void registerGraphGlue(lua::Env& env) {
    lua::Enum<Graph::Shape>(env, "UI.GraphShape").value("Rect", Graph::Shape::Rect).value("Ellipse", Graph::Shape::Ellipse);
    lua::Class<Graph>(env, "UI.Graph")
        .base<Object>()
        .constructor<>()
        .field("shape", &Graph::shape)
        .property("color", &colorOf, &setColorOf);
    lua::Class<Group>(env, "UI.Group").base<Object>().constructor<>();
}

}  // namespace ui
