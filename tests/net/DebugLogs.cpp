// DebugLogs — every net test runs with Debug lines on.  The threshold is set
// once, before any test starts a socket thread, so that it is never written
// while a completion reads it.
#include <gtest/gtest.h>

#include "base/Log.h"

namespace {

class DebugLogs : public ::testing::Environment {
public:
    void SetUp() override { KSFramework::Log::LogLevel = KSFramework::LogLevel::Debug; }
};

const auto* const kDebugLogs = ::testing::AddGlobalTestEnvironment(new DebugLogs);

}  // namespace
