// TestMain — the tests' entry point: every test runs in a client world of its
// own, made before its fixture and ended after it, so no test sees what
// another left behind.
#include <gtest/gtest.h>

#include <optional>

#include "base/World.h"

namespace {

class WorldPerTest : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo&) override {
        world_.emplace();
        scope_.emplace(*world_);
    }
    void OnTestEnd(const testing::TestInfo&) override {
        scope_.reset();
        world_.reset();
    }

private:
    std::optional<base::World> world_;
    std::optional<base::WorldScope> scope_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new WorldPerTest);
    return RUN_ALL_TESTS();
}
