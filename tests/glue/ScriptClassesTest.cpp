// ScriptClassesTest — every public host class in script-classes.txt is
// reachable under its name in a new environment, with each listed member.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boot/ScriptApi.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/Core.h"
#include "platform/lua/Env.h"
#include "platform/lua/StackGuard.h"

namespace {

struct ScriptClass {
    std::string name;
    std::vector<std::string> statics;
    std::vector<std::string> members;
};

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> all;
    for (std::string word; in >> word;) all.push_back(word);
    return all;
}

std::vector<ScriptClass> listedClasses() {
    std::ifstream file(KS_SCRIPT_CLASSES);
    std::vector<ScriptClass> classes;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t colon = line.find(':');
        const std::size_t bar = line.find('|', colon);
        if (colon == std::string::npos || bar == std::string::npos) {
            ADD_FAILURE() << "not \"name: statics | members\": " << line;
            continue;
        }
        classes.push_back({line.substr(0, colon), words(line.substr(colon + 1, bar - colon - 1)),
                           words(line.substr(bar + 1))});
    }
    return classes;
}

// Whether the table at the top of the stack has `name`: `raw`, or through
// the chain of member tables to the base's (which holds no accessors).
bool has(lua_State* L, const std::string& name, bool raw = false) {
    lua_pushstring(L, name.c_str());
    const bool found = (raw ? lua_rawget(L, -2) : lua_gettable(L, -2)) != LUA_TNIL;
    lua_pop(L, 1);
    return found;
}

TEST(ScriptClasses, EveryListedClassAndMemberIsReachable) {
    const std::vector<ScriptClass> classes = listedClasses();
    ASSERT_FALSE(classes.empty()) << "no classes read from " << KS_SCRIPT_CLASSES;
    lua::Env env;
    KSFramework::ScriptApi::RegisterAll(env);
    lua_State* L = env.state();
    for (const ScriptClass& cls : classes) {
        SCOPED_TRACE(cls.name);
        EXPECT_EQ(env.run("return " + cls.name, "classes")[0].type(), lua::Value::Type::Table)
            << cls.name << " is not reachable";
        lua::StackGuard guard(L);
        const lua::detail::ClassInfo* info = lua::detail::coreOf(L).classNamed(cls.name);
        if (!info) {
            // An enumeration: a plain table of its values.
            EXPECT_TRUE(cls.members.empty()) << cls.name << " is no class, so it has no instance members";
            for (const std::string& name : cls.statics)
                EXPECT_FALSE(env.run("return " + cls.name + "." + name, "classes")[0].isNil())
                    << cls.name << "." << name << " is missing";
            continue;
        }
        for (const std::string& name : cls.statics) {
            lua::detail::pushRef(L, info->classTable);  // static methods, stored raw
            bool found = has(L, name, true);
            lua::detail::pushRef(L, info->statics);
            found = found || has(L, name);
            lua_pop(L, 2);
            EXPECT_TRUE(found) << cls.name << "." << name << " is missing";
        }
        lua::detail::pushRef(L, info->members);
        for (const std::string& name : cls.members) EXPECT_TRUE(has(L, name)) << cls.name << ":" << name << " is missing";
        lua_pop(L, 1);
    }
}

}  // namespace
