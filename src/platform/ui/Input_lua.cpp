// Input_lua — UI.Input.
#include "platform/ui/Input.h"

#include "platform/lua/Class.h"
#include "platform/ui/Glue.h"
#include "platform/ui/Object.h"

namespace ui {
namespace {

void click(const std::string& path) { Input::click(path); }
void type(const std::string& path, const std::string& text) { Input::type(path, text); }
Object* find(const std::string& path) { return &Input::find(path); }
void press(const std::string& path) { Input::press(path); }
void release(const std::string& path) { Input::release(path); }
void drag(const std::string& path, float dx, float dy) { Input::drag(path, dx, dy); }
void pinch(const std::string& path, float scale) { Input::pinch(path, scale); }
void key(const std::string& name) { Input::key(name); }

}  // namespace

void registerInputGlue(lua::Env& env) {
    lua::Class<Input>(env, "UI.Input")
        .staticMethod("Click", &click)
        .staticMethod("Type", &type)
        .staticMethod("Find", &find)
        .staticMethod("Press", &press)
        .staticMethod("Release", &release)
        .staticMethod("Drag", &drag)
        .staticMethod("Pinch", &pinch)
        .staticMethod("Tap", &Input::tap)
        .staticMethod("Focus", &Input::focus)
        .staticMethod("Pause", &Input::pause)
        .staticMethod("Key", &key);
}

}  // namespace ui
