// Dump — the text form of a tree.
#include "platform/ui/Dump.h"

#include <cstdio>

#include "platform/ui/Component.h"

namespace ui {
namespace {

// Writes a tree depth first, a parent's line before its children's, by appending to one string
// that dumpTree hands down the recursion.
std::string number(float value) {
    char text[32];
    // %g drops trailing zeros and keeps six significant digits: 750 stays "750", 0.25 stays
    // "0.25".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void dumpObject(const Object& object, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += std::string(object.kind()) + " \"" + object.name() + "\" " + number(object.x) + "," + number(object.y) + " " +
           number(object.width) + "x" + number(object.height);
    // Text, hidden and alpha appear only when they differ from the plain case, which keeps lines
    // short.
    if (const std::string text = object.text(); !text.empty()) out += " text=\"" + text + "\"";
    if (!object.visible) out += " hidden";
    if (object.alpha != 1) out += " alpha=" + number(object.alpha);
    out += '\n';
    if (const auto* component = dynamic_cast<const Component*>(&object))
        for (const auto& child : component->children()) dumpObject(*child, depth + 1, out);
}

}  // namespace

std::string dumpTree(const Object& root) {
    std::string out;
    dumpObject(root, 0, out);
    return out;
}

}  // namespace ui
