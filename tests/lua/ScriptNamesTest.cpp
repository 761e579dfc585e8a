// ScriptNamesTest — the process-wide records: one per name and per type, a
// later record replacing the earlier one, and every other record found as
// before after a replacement.
#include "platform/lua/ScriptNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>

#include "platform/engine/Object.h"
#include "platform/engine/Rect.h"

namespace {

struct Hero {};
struct Villain {};
struct Bystander {};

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
    EXPECT_EQ(nameOf(typeid(engine::Object)), "Engine.Object");
    ASSERT_NE(lua::ScriptNames::find("Engine.Rect"), nullptr);
    EXPECT_EQ(lua::ScriptNames::find("Engine.Rect")->type, typeid(engine::Rect));
}

}  // namespace
