// ContainerTest — host vectors and maps used and replaced from Lua.
#include "platform/lua/Container.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "TestTypes.h"
#include "platform/lua/Class.h"
#include "platform/lua/Error.h"

namespace {

using fixtures::eval;
using fixtures::Node;

// Registries as the host keeps them: containers behind shared_ptr statics.
struct Registry {
    // The slot is a shared_ptr so that a script can swap in a whole new container, while handles
    // to the earlier one keep it alive.
    static inline std::shared_ptr<std::map<std::string, Node*>> Behaviours;
    static inline std::shared_ptr<std::unordered_map<Node*, std::string>> BehaviourList;
    static inline std::shared_ptr<std::vector<std::string>> Names;
    static std::vector<int> squares(int count) {
        std::vector<int> result;
        for (int i = 1; i <= count; ++i) result.push_back(i * i);
        return result;
    }
    static int total(const std::vector<int>& values) {
        int sum = 0;
        for (int value : values) sum += value;
        return sum;
    }
};

class Containers : public ::testing::Test {
protected:
    void SetUp() override {
        // New containers for each test: the maps hold plain Node pointers, and the nodes belong to
        // the test bodies, so entries from an earlier test would point to nothing.
        Registry::Behaviours = std::make_shared<std::map<std::string, Node*>>();
        Registry::BehaviourList = std::make_shared<std::unordered_map<Node*, std::string>>();
        Registry::Names = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"a", "b"});
        lua::Class<Node>(env, "Engine.Node").method("GetName", &Node::name);
        lua::Class<Registry>(env, "KSFramework.Registry")
            .staticField("Behaviours", &Registry::Behaviours)
            .staticField("BehaviourList", &Registry::BehaviourList)
            .staticField("Names", &Registry::Names)
            .staticMethod("Squares", &Registry::squares)
            .staticMethod("Total", &Registry::total);
    }

    lua::Env env;
};

TEST_F(Containers, AVectorIsTheHostVectorItself) {
    // Starts from a, b. Add makes it a, b, c, then index 1 becomes A, and writing at #names + 1 =
    // 4 appends d. Removing b leaves A, c, d. Remove tells whether it found the value, so 'zz'
    // gives false.
    env.run("local names = KSFramework.Registry.Names\n"
            "names:Add('c') names[1] = 'A' names[#names + 1] = 'd'\n"
            "removed = names:Remove('b') missing = names:Remove('zz')",
            "test");
    EXPECT_EQ(*Registry::Names, (std::vector<std::string>{"A", "c", "d"}));
    EXPECT_TRUE(eval(env, "return removed").asBoolean());
    EXPECT_FALSE(eval(env, "return missing").asBoolean());
    // Count and # both give 3, so the sum is 6.
    EXPECT_EQ(eval(env, "local n = KSFramework.Registry.Names return n.Count + #n").asInteger(), 6);
    EXPECT_TRUE(eval(env, "return KSFramework.Registry.Names:Contains('c')").asBoolean());
    // With three elements, index 4 reads as nil. A write is accepted up to one past the end, where
    // it appends; index 9 would leave a gap and is an error.
    EXPECT_TRUE(eval(env, "return KSFramework.Registry.Names[4] == nil").asBoolean());
    EXPECT_THROW(env.run("KSFramework.Registry.Names[9] = 'far'", "test"), lua::Error);
    EXPECT_THROW(env.run("KSFramework.Registry.Names[1] = {}", "test"), lua::Error);
    // The refused write of a table must leave the element as it was.
    EXPECT_EQ(Registry::Names->front(), "A");
    env.run("KSFramework.Registry.Names:Clear()", "test");
    EXPECT_TRUE(Registry::Names->empty());
}

TEST_F(Containers, VectorsIterateWithIpairsAndPairs) {
    // Both loops must give 1-based positions in order, so a, b reads as 1a2b with either.
    const char* loops[] = {"for i, v in ipairs(KSFramework.Registry.Names) do out = out .. i .. v end",
                           "for i, v in pairs(KSFramework.Registry.Names) do out = out .. i .. v end"};
    for (const char* loop : loops) {
        env.run(std::string("out = '' ") + loop, "test");
        EXPECT_EQ(eval(env, "return out").asString(), "1a2b") << loop;
    }
}

TEST_F(Containers, AMapWithStringKeys) {
    auto hero = std::make_shared<Node>("hero");
    auto boss = std::make_shared<Node>("boss");
    // This fixture registers no constructor for Node, so the host makes the nodes and hands them
    // to the script as arguments.
    const lua::Function add = eval(env, "return function(key, node) KSFramework.Registry.Behaviours:Add(key, node) end")
                                  .asFunction();
    add.call({"prefabs/hero", lua::Value(hero.get())});
    // Assigning to a new key inserts it, and the value read from the map goes back in as the same
    // node.
    env.run("local b = KSFramework.Registry.Behaviours b['prefabs/boss'] = b['prefabs/hero']", "test");
    EXPECT_EQ(Registry::Behaviours->at("prefabs/boss"), hero.get());
    // Add does not overwrite: for a key that exists it throws, and the map keeps hero.
    EXPECT_THROW(add.call({"prefabs/hero", lua::Value(boss.get())}), lua::Error);  // already there
    EXPECT_EQ(Registry::Behaviours->at("prefabs/hero"), hero.get());
    EXPECT_TRUE(eval(env, "return KSFramework.Registry.Behaviours:ContainsKey('prefabs/hero')").asBoolean());
    EXPECT_TRUE(eval(env, "return KSFramework.Registry.Behaviours['nothing'] == nil").asBoolean());
    EXPECT_TRUE(eval(env, "return KSFramework.Registry.Behaviours:Remove('prefabs/boss')").asBoolean());
    // The key went with the first call, so a second Remove returns false and does not throw.
    EXPECT_FALSE(eval(env, "return KSFramework.Registry.Behaviours:Remove('prefabs/boss')").asBoolean());
    EXPECT_EQ(eval(env, "return KSFramework.Registry.Behaviours.Count").asInteger(), 1);
}

TEST_F(Containers, AMapWithObjectKeysIteratesWithPairs) {
    auto hero = std::make_shared<Node>("hero");
    auto gone = std::make_shared<Node>("gone");
    (*Registry::BehaviourList)[hero.get()] = "Hero";
    (*Registry::BehaviourList)[gone.get()] = "Gone";
    // The destroyed node is still a key in the map, and an unordered_map promises no order, so it
    // may well come first. The loop has to pass it over and give hero in either case.
    gone->destroy();
    env.run("seen = {} for node, name in pairs(KSFramework.Registry.BehaviourList) do\n"
            "  seen[#seen + 1] = node:GetName() .. '=' .. name\n"
            "  KSFramework.Registry.BehaviourList:Clear()\n"  // changing the map while looping is safe
            "end",
            "test");
    const lua::Table seen = eval(env, "return seen").asTable();
    EXPECT_EQ(seen.length(), 1u);
    EXPECT_EQ(seen.get(1).asString(), "hero=Hero");
}

TEST_F(Containers, AScriptCanReplaceAHostContainer) {
    // Holds on to the old vector, so the new one cannot be given the same address and the
    // comparison below means something.
    auto before = Registry::Names;
    env.run("KSFramework.Registry.Names = { 'x', 'y', 'z' }", "test");
    EXPECT_NE(Registry::Names, before);
    EXPECT_EQ(*Registry::Names, (std::vector<std::string>{"x", "y", "z"}));
    // keep still refers to the vector of three after the slot has changed to one element. Putting
    // it back restores that vector, hence size 3 and not 1.
    env.run("local keep = KSFramework.Registry.Names\n"
            "KSFramework.Registry.Names = { 'other' }\n"
            "KSFramework.Registry.Names = keep",
            "test");
    EXPECT_EQ(Registry::Names->size(), 3u);
    // The nested table cannot become a string, so the conversion fails before the slot changes,
    // and the old vector stays.
    EXPECT_THROW(env.run("KSFramework.Registry.Names = { 1, {} }", "test"), lua::Error);
    EXPECT_EQ(Registry::Names->size(), 3u);
    // An empty Lua table fits a list and a map alike; the type of the field decides, and the
    // result is an empty map and not a null pointer.
    env.run("KSFramework.Registry.Behaviours = {}", "test");
    EXPECT_TRUE(Registry::Behaviours->empty());
}

TEST_F(Containers, ContainersByValueAreCopies) {
    // The squares are 1, 4, 9, so s[3] is 9; the result can be indexed like a host vector.
    EXPECT_EQ(eval(env, "local s = KSFramework.Registry.Squares(3) return s[3], s.Count").asInteger(), 9);
    EXPECT_EQ(eval(env, "return KSFramework.Registry.Total({ 1, 2, 3 })").asInteger(), 6);
    // The vector that one host function returned is accepted by another: 1 + 4 = 5. The line above
    // does the same with a plain Lua table.
    EXPECT_EQ(eval(env, "return KSFramework.Registry.Total(KSFramework.Registry.Squares(2))").asInteger(), 5);
}

}  // namespace
