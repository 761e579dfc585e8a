// Input — path resolution and the reachability check.
#include "platform/ui/Input.h"

#include <stdexcept>

#include "platform/ui/Stage.h"
#include "platform/ui/TextInput.h"

namespace ui {
namespace {

// A hidden or untouchable object, or one under such a parent, takes no input.
void requireReachable(const Object& target, std::string_view path) {
    for (const Object* at = &target; at; at = at->parent())
        if (!at->visible || !at->touchable)
            throw std::invalid_argument("\"" + std::string(path) + "\" takes no input: \"" + at->name() + "\" is " +
                                        (at->visible ? "not touchable" : "hidden"));
}

}  // namespace

Object& Input::find(std::string_view path) {
    Object* found = Stage::instance().root().findPath(path);
    if (!found) throw std::invalid_argument("no UI object at \"" + std::string(path) + "\"");
    return *found;
}

void Input::click(std::string_view path) {
    Object& target = find(path);
    requireReachable(target, path);
    target.click();
}

void Input::type(std::string_view path, const std::string& text) {
    Object& target = find(path);
    auto* input = dynamic_cast<TextInput*>(&target);
    if (!input) throw std::invalid_argument("\"" + std::string(path) + "\" is a " + target.kind() + ", not a text input");
    requireReachable(target, path);
    input->type(text);
}

}  // namespace ui
