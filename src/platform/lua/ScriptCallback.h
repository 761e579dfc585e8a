// ScriptCallback — the one path by which the host calls a script function it
// scheduled earlier: a timer, a tween and its listeners, a routine, a UI
// event, an HTTP, SDK, notification, text-input or DNS answer, a loader's
// answer.  The call is protected.  A failure is written to the console with
// the script's stack traceback and ends there: the frame, the toolkit, the
// restart and the callbacks after it go on.  A callback whose environment is
// gone (its script generation was restarted meanwhile) is discarded with a
// debug line.
#pragma once

#include <exception>
#include <string_view>

namespace lua {

// Reports a failure of the callback `what` ("A UI timer", "The HTTP
// callback", ...) caught as `failure`.
void reportCallbackFailure(std::string_view what, std::exception_ptr failure) noexcept;

// Runs `call`, the host's call of a script callback; true when it returned
// normally, false when it failed (reported) or was discarded.
template <class Call>
bool callGuarded(std::string_view what, Call&& call) noexcept {
    try {
        call();
        return true;
    } catch (...) {
        reportCallbackFailure(what, std::current_exception());
        return false;
    }
}

}  // namespace lua
