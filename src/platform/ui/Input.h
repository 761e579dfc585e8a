// Input — headless input: a click or a text entry delivered to an object
// by its path in the UI tree, "Window/child/child" from the stage's root
// (windows are walked through to their content).  Tests, scripts and the
// program's input files drive screens with it.  Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace ui {

class Object;

class Input {
public:
    Input() = delete;

    // The object at the path.  Throws std::invalid_argument when nothing
    // is there.
    static Object& find(std::string_view path);
    // Clicks it.  Throws std::invalid_argument when nothing is there, or
    // when it or one of its parents is hidden or not touchable.
    static void click(std::string_view path);
    // Types `text` into the text input at the path (the whole text is
    // replaced, change listeners run).  Throws std::invalid_argument as
    // click does, and when the object is no text input.
    static void type(std::string_view path, const std::string& text);
};

}  // namespace ui
