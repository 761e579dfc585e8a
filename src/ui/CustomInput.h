// CustomInput — the native text-input box of the Java text-input plugin
// (build setting TextInputClass), for scripts.
//
// Scripts open the box with Show (text, multi-line flag, and three Lua
// callbacks: text changed, input ended, keyboard height) and close it with
// Close.  The plugin reports by name to this component's scene object
// (build setting InputObjectName) with OnCustomInputAction and a JSON
// object: "code" 0 input ended, 1 keyboard height in "data", 2 the whole
// text in "data".  The report's log line names the code and the text's
// length, never the text (a box may hold a password).  The callbacks belong
// to the script generation that gave them: a restart drops them, and a
// report calls none until scripts show the box again.  A failing callback
// is logged with its traceback and ends there.  Main thread only.
#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/java/Object.h"
#include "platform/lua/Function.h"

namespace lua {
class Env;
}

namespace KSFramework {

class CustomInput : public engine::Component {
public:
    CustomInput();

    // Stores the callbacks (nil ones too) for the running script generation.  An open box gets "setText";
    // otherwise a new plugin object is made and shown with "show"(text,
    // multiLines).  std::logic_error without a CustomInput component in the
    // client world.
    static void Show(const std::string& text, bool multiLines, const lua::Function& inputCB,
                     const lua::Function& enterCb, const lua::Function& keyboardHCB);
    // Closes and releases an open box; otherwise nothing.
    static void Close();

    void OnCustomInputAction(const std::string& jsonData);

    static void RegisterGlue(lua::Env& env);

protected:
    void awake() override;
    void onDestroy() override;

private:
    java::Object _input;
};

}  // namespace KSFramework
