// Input — headless input: clicks, text entry and touches delivered to an
// object by its path in the UI tree, "Window/child/child" from the stage's
// root (windows are walked through to their content), or to the object at
// a stage point.  Tests, scripts and the program's input files drive
// screens with it.  Main thread only.
//
// Touches send events::TouchBegin, TouchMove and TouchEnd, bubbling from
// the touched object up through its parents, each with an InputEvent at the
// touch's stage point; moves and the end go to the object the touch began
// on (or, once that is disposed, the nearest of its parents then).  Gestures
// and scroll panes listen to them.
//
// The application's own events go to the engine: focus, pause and keys.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Vector2.h"

namespace ui {

class Object;

class Input {
public:
    Input() = delete;

    // The object at the path.  Throws std::invalid_argument when nothing
    // is there.
    static Object& find(std::string_view path);
    // The object at the path when it takes input (it and its parents are
    // visible and touchable), or when it is shown (they are visible).
    // Throw std::invalid_argument saying what is missing.
    static Object& reachable(std::string_view path);
    static Object& shown(std::string_view path);
    // Clicks it.  Throws std::invalid_argument when nothing is there, or
    // when it or one of its parents is hidden or not touchable.
    static void click(std::string_view path);
    // Types `text` into the text input at the path (the whole text is
    // replaced, change listeners run).  Throws std::invalid_argument as
    // click does, and when the object is no text input.
    static void type(std::string_view path, const std::string& text);

    // A touch going down at the middle of the object, and ending there.
    // Throw std::invalid_argument as click does; release also when that
    // touch is not down.
    static void press(std::string_view path, int touchId = 0);
    static void release(std::string_view path, int touchId = 0);
    // One touch from the middle of the object moved by (dx, dy) in five
    // steps, then ended.
    static void drag(std::string_view path, float dx, float dy);
    // Two touches 100 units apart across the middle of the object moving
    // to `scale` times that distance in five steps, then ended.  Throws
    // std::invalid_argument also for a scale that is not positive.
    static void pinch(std::string_view path, float scale);
    // A touch down and up at the stage point, then a click on the first of
    // the object there and its parents that takes clicks (a button, or an
    // object with click listeners).  Throws std::invalid_argument when no
    // object there takes touches.
    static void tap(float x, float y);

    // The touch steps themselves.  Throws std::invalid_argument for a touch
    // already down (begin) or not down (move, end).
    static void touchBegin(Object& target, int touchId, engine::Vector2 at);
    static void touchMove(int touchId, engine::Vector2 at);
    static void touchEnd(int touchId, engine::Vector2 at);
    // Forgets every touch down (a new stage).
    static void clearTouches();

    // The application gains or loses focus, is paused or resumed: every
    // component on an active object hears of it now.
    static void focus(bool hasFocus);
    static void pause(bool paused);
    // The named key ("escape", which is also the device's back button) goes
    // down in the next frame.  Throws std::invalid_argument for another name.
    static void key(std::string_view name);
};

}  // namespace ui
