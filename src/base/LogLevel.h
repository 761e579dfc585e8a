// LogLevel — the thresholds of the log facility, lowest first.
#pragma once

#include <cstdint>

namespace KSFramework {

enum class LogLevel : std::int32_t { All = 0, Trace = 1, Debug = 2, Info = 3, Warning = 4, Error = 5 };

}  // namespace KSFramework
