// UtilWorldTest — what Util keeps belongs to its client world: two clients
// running at once on two threads each see only their own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "base/World.h"
#include "util/Util.h"

using KSFramework::Util;

namespace {

struct Seen {
    std::string memo;
    std::int32_t gbLength = 0;
};

// One client: plants its own answer in the MD5 memo, then works the random
// generator and the GBK codecs while the other client does the same.
void runClient(const std::string& planted, Seen& seen) {
    base::World world;
    base::WorldScope scope(world);
    Util::state().cachedMD5["key"] = planted;
    for (int i = 0; i < 2000; ++i) {
        Util::Random(0, 100);
        seen.gbLength = Util::GetGBLength("中文abc");
    }
    seen.memo = Util::MD5Path("key");
}

TEST(UtilWorlds, TwoClientsOnTwoThreadsKeepTheirOwnState) {
    Seen first, second;
    std::thread a(runClient, "first", std::ref(first));
    std::thread b(runClient, "second", std::ref(second));
    a.join();
    b.join();
    EXPECT_EQ(first.memo, "first");
    EXPECT_EQ(second.memo, "second");
    EXPECT_EQ(first.gbLength, 7);
    EXPECT_EQ(second.gbLength, 7);
    EXPECT_EQ(Util::MD5Path("key"), Util::md5("key")) << "the test's own world saw neither";
}

}  // namespace
