// Debuger — assertions that report through the log's error path and never
// stop the caller.
#pragma once

#include "base/Log.h"

namespace KSFramework {

class Debuger {
public:
    template <class... A>
    static void Assert(bool result, LocatedText msg, const A&... args) {
        if (!result) Log::writeError("Assert Failed! ", msg, {LogArg(args)...});
    }
};

}  // namespace KSFramework
