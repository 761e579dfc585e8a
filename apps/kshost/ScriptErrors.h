// ScriptErrors — the script errors a run's console receives: the error
// messages that carry a Lua stack traceback, which is how the host logs a
// script that failed (a behaviour's step, a require, a callback, a
// finalizer).  Host errors are logged without one.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>

#include "base/Console.h"

namespace kshost {

class ScriptErrors {
public:
    // Counts `message` when it is a script error; any thread.
    void see(const base::ConsoleMessage& message);

    std::size_t count() const;
    // "2 script errors; the first: MESSAGE", MESSAGE being the first line
    // of the first error, with the script position its traceback gives
    // when that line names none.  Empty without errors.
    std::string summary() const;

private:
    mutable std::mutex mutex_;
    std::size_t count_ = 0;
    std::string first_;
};

}  // namespace kshost
