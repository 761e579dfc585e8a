// InputScript — a file of headless input, one step a line:
//
//   # comments and blank lines are skipped
//   click LoginWin/_btnLogin             (as soon as the step before has run
//                                         and the button takes input)
//   wait 2.5                             (seconds of game time)
//   wait for MainWin/_btnStart           (until it is shown)
//   frame 30 click BagWin/_btnClose
//   frame 45 type "Hello there" into LoginWin/_name
//   frame 50 press BagWin/_item          (a touch goes down on it)
//   frame 95 release BagWin/_item        (and ends)
//   frame 60 drag BagWin/_list 0 -300    (a touch moved by dx dy)
//   frame 70 pinch MapWin/_map 1.5       (two touches spread to 1.5 times)
//   frame 80 tap 375 600                 (a touch and a click at a stage point)
//   frame 90 focus false                 (the application loses focus)
//   frame 91 pause true                  (it is paused; false resumes it)
//   frame 99 key escape                  (the back key goes down next frame)
//
// A step with "frame N" runs in the frame of that number (counted from 1);
// one without waits for the step before it in the file, then for its
// target.  Text is in double quotes; \" and \\ stand for a quote and a
// backslash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct InputStep {
    enum class Action { Click, Type, Press, Release, Drag, Pinch, Tap, Focus, Pause, Key, Wait, WaitFor };
    std::size_t line = 0;
    std::uint64_t frame = 0;  // 0: after the step before it
    Action action = Action::Click;
    std::string path;
    std::string text;  // type: the text; key: the key's name
    bool on = false;   // focus: has focus; pause: paused
    float a = 0, b = 0;  // drag: dx, dy; pinch: the scale; tap: x, y; wait: seconds
};

class InputScript {
public:
    // Throws std::invalid_argument naming the line and what is wrong.
    static InputScript parse(std::string_view text);

    const std::vector<InputStep>& steps() const noexcept { return steps_; }

private:
    std::vector<InputStep> steps_;
};

}  // namespace ui
