// Util — clocks of the system's UTC time.
#include "util/UnixTicks.h"
#include "util/Util.h"

namespace KSFramework {

std::int64_t Util::GetTime() { return UnixTicks::scaledMilliseconds(UnixTicks::now()); }

std::int64_t Util::GetNowMS() { return UnixTicks::wholeMilliseconds(UnixTicks::now()); }

std::int64_t Util::GetTimestamp() { return UnixTicks::roundedSeconds(UnixTicks::now()); }

}  // namespace KSFramework
