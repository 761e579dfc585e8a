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

}  // namespace

void registerInputGlue(lua::Env& env) {
    lua::Class<Input>(env, "UI.Input").staticMethod("Click", &click).staticMethod("Type", &type).staticMethod("Find", &find);
}

}  // namespace ui
