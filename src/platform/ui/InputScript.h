// InputScript — a file of timed headless input, one step a line:
//
//   # comments and blank lines are skipped
//   frame 30 click BagWin/_btnClose
//   frame 45 type "Hello there" into LoginWin/_name
//
// A step runs in the frame of that number (counted from 1).  Text is in
// double quotes; \" and \\ stand for a quote and a backslash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct InputStep {
    enum class Action { Click, Type };
    std::size_t line = 0;
    std::uint64_t frame = 0;
    Action action = Action::Click;
    std::string path;
    std::string text;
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
