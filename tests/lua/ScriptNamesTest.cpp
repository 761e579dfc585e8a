// ScriptNamesTest — the records of a world: one per name and per type, a
// later record replacing the earlier one, and every other record found as
// before after a replacement.
#include "platform/lua/ScriptNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <string>
#include <thread>
#include <typeindex>

#include "base/World.h"

namespace {

struct Hero {};
struct Villain {};
struct Bystander {};
struct Early {};

std::size_t recordsNamed(const std::string& name) {
    const auto& all = lua::ScriptNames::all();
    return static_cast<std::size_t>(
        std::count_if(all.begin(), all.end(), [&](const lua::ScriptName& record) { return record.name == name; }));
}

std::size_t recordsOf(const std::type_info& type) {
    const auto& all = lua::ScriptNames::all();
    return static_cast<std::size_t>(std::count_if(
        all.begin(), all.end(), [&](const lua::ScriptName& record) { return record.type == std::type_index(type); }));
}

// "(none)" while the type has no name.
std::string nameOf(const std::type_info& type) {
    const std::string* name = lua::ScriptNames::nameOf(type);
    return name ? *name : "(none)";
}

TEST(ScriptNames, ALaterRecordOfATypeOrANameReplacesTheEarlierOne) {
    lua::ScriptNames::record("NamesTest.Early", typeid(Early));
    lua::ScriptNames::record("NamesTest.Hero", typeid(Hero));
    lua::ScriptNames::record("NamesTest.Bystander", typeid(Bystander));
    EXPECT_EQ(nameOf(typeid(Hero)), "NamesTest.Hero");
    lua::ScriptNames::record("NamesTest.Hero", typeid(Hero));  // the same record again
    EXPECT_EQ(recordsNamed("NamesTest.Hero"), 1u);

    // The type under a new name: the old name is free.
    lua::ScriptNames::record("NamesTest.Champion", typeid(Hero));
    EXPECT_EQ(nameOf(typeid(Hero)), "NamesTest.Champion");
    EXPECT_EQ(lua::ScriptNames::find("NamesTest.Hero"), nullptr);
    EXPECT_EQ(recordsOf(typeid(Hero)), 1u);

    // The name taken by another type: the first type has no name left.
    lua::ScriptNames::record("NamesTest.Champion", typeid(Villain));
    EXPECT_EQ(nameOf(typeid(Villain)), "NamesTest.Champion");
    EXPECT_EQ(nameOf(typeid(Hero)), "(none)");
    ASSERT_NE(lua::ScriptNames::find("NamesTest.Champion"), nullptr);
    EXPECT_EQ(lua::ScriptNames::find("NamesTest.Champion")->type, typeid(Villain));
    EXPECT_EQ(recordsNamed("NamesTest.Champion"), 1u);

    // Records made before and after the replaced ones are found as they were.
    ASSERT_NE(lua::ScriptNames::find("NamesTest.Bystander"), nullptr);
    EXPECT_EQ(lua::ScriptNames::find("NamesTest.Bystander")->type, typeid(Bystander));
    EXPECT_EQ(nameOf(typeid(Bystander)), "NamesTest.Bystander");
    EXPECT_EQ(nameOf(typeid(Early)), "NamesTest.Early");
    ASSERT_NE(lua::ScriptNames::find("NamesTest.Early"), nullptr);
    EXPECT_EQ(lua::ScriptNames::find("NamesTest.Early")->type, typeid(Early));
    EXPECT_EQ(lua::ScriptNames::all().size(), 3u) << "Early, Bystander and Champion";
}

TEST(ScriptNames, EachWorldOnItsThreadKeepsItsOwnRecords) {
    // The same name for another type in each world, at the same time: each
    // world then finds its own.
    std::latch recorded(2);
    const auto client = [&recorded](const std::type_info& type, bool& ownFound) {
        base::World world;
        base::WorldScope scope(world);
        lua::ScriptNames::record("NamesTest.Shared", type);
        recorded.arrive_and_wait();
        const lua::ScriptName* found = lua::ScriptNames::find("NamesTest.Shared");
        ownFound = found && found->type == std::type_index(type) && lua::ScriptNames::all().size() == 1;
    };
    bool heroFound = false, villainFound = false;
    std::thread first(client, std::cref(typeid(Hero)), std::ref(heroFound));
    std::thread second(client, std::cref(typeid(Villain)), std::ref(villainFound));
    first.join();
    second.join();
    EXPECT_TRUE(heroFound);
    EXPECT_TRUE(villainFound);
    EXPECT_EQ(lua::ScriptNames::find("NamesTest.Shared"), nullptr);  // the test's own world recorded nothing
}

}  // namespace
