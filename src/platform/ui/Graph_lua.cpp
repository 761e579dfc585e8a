// Graph_lua — UI.Graph, UI.GraphShape and UI.Group.
#include "platform/ui/Graph.h"

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"
#include "platform/ui/ColorText.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Group.h"

namespace ui {
namespace {

// Registers the graph, its shape enumeration and the group for scripts. Colours cross as text in
// both directions, converted by this pair of functions, while the shape is a plain field.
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
    // Group adds no members of its own, so the base and constructor are enough.
    lua::Class<Group>(env, "UI.Group").base<Object>().constructor<>();
}

}  // namespace ui
