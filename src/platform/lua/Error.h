// Error — a Lua error as host code sees it: the message Lua raised and, kept
// apart from it, the stack traceback at the point of the error.
#pragma once

#include <stdexcept>
#include <string>

namespace lua {

class Error : public std::runtime_error {
public:
    // `traceback` is empty for errors raised by the glue itself (a bad
    // argument, a destroyed object) rather than by running Lua code.
    explicit Error(const std::string& message, std::string traceback = {})
        : std::runtime_error(message), traceback_(std::move(traceback)) {}

    const char* message() const noexcept { return what(); }
    const std::string& traceback() const noexcept { return traceback_; }

private:
    std::string traceback_;
};

}  // namespace lua
