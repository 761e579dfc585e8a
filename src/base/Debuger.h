// Debuger — assertions that report through the log's error path and never
// stop the caller.
#pragma once

#include <string_view>

#include "base/Log.h"

namespace KSFramework {

class Debuger {
public:
    // What a failed assertion's error line starts with.
    static constexpr std::string_view FailurePrefix = "Assert Failed! ";

    template <class... A>
    static void Assert(bool result, LocatedText msg, const A&... args) {
        if (!result) Log::writeError(FailurePrefix, msg, {LogArg(args)...});
    }
};

}  // namespace KSFramework
