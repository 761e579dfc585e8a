// TextInputPlugin — the simulated native text-input plugin: one object per
// open input box.
//
//   TextInput()
//   void show(String text, boolean multiLines)
//   void setText(String text)
//   void close()
//
// The plugin's reports ("OnCustomInputAction" with a JSON object) reach the
// host by name; a scripted Java side (JavaScenario) delivers them.
#pragma once

#include <string_view>

namespace java {

// Defines (or redefines) the plugin class `className`.
void defineTextInputPlugin(std::string_view className);

}  // namespace java
