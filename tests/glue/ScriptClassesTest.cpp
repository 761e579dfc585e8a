// ScriptClassesTest — every class in the *-classes.txt lists beside this
// test (the host's own, the engine's, the UI toolkit's) is reachable under
// its name in a new environment, with each listed member, and the
// registrations recorded each member as the kind listed; every class and
// enumeration the registrations give scripts is in one of the lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "boot/ScriptApi.h"
#include "platform/lua/ApiListing.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/Core.h"
#include "platform/lua/Env.h"
#include "platform/lua/StackGuard.h"

namespace {

struct Listed {
    std::string name;
    bool method = false;  // written Name()
};

struct ScriptClass {
    std::string name;
    std::vector<Listed> statics;
    std::vector<Listed> members;
};

std::vector<Listed> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<Listed> all;
    for (std::string word; in >> word;) {
        const bool method = word.ends_with("()");
        all.push_back({method ? word.substr(0, word.size() - 2) : word, method});
    }
    return all;
}

using Api = std::map<std::string, lua::ApiClass>;

// The kind the registrations recorded for `name` on `cls` or on its nearest
// base that has it; null when none has.
const lua::ApiMember* recorded(const Api& api, const std::string& cls, const std::string& name) {
    for (auto found = api.find(cls); found != api.end(); found = api.find(found->second.base))
        for (const lua::ApiMember& member : found->second.members)
            if (member.name == name) return &member;
    return nullptr;
}

// "static method", "field or property", ...
std::string listedKind(bool isStatic, const Listed& listed) {
    return std::string(isStatic ? "static " : "") + (listed.method ? "method" : "field or property");
}

bool sameKind(lua::MemberKind kind, bool isStatic, const Listed& listed) {
    using lua::MemberKind;
    if (listed.method) return kind == (isStatic ? MemberKind::StaticMethod : MemberKind::Method);
    if (isStatic) return kind == MemberKind::StaticField || kind == MemberKind::StaticProperty;
    return kind == MemberKind::Field || kind == MemberKind::Property;
}

void expectKind(const Api& api, const std::string& cls, bool isStatic, const Listed& listed) {
    const lua::ApiMember* member = recorded(api, cls, listed.name);
    if (!member) return;  // reported as missing
    EXPECT_TRUE(sameKind(member->kind, isStatic, listed))
        << cls << "." << listed.name << " is registered as a " << lua::kindName(member->kind) << ", listed as a "
        << listedKind(isStatic, listed);
}

void readList(const std::filesystem::path& path, std::vector<ScriptClass>& classes) {
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t colon = line.find(':');
        const std::size_t bar = line.find('|', colon);
        if (colon == std::string::npos || bar == std::string::npos) {
            ADD_FAILURE() << path.filename() << ": not \"name: statics | members\": " << line;
            continue;
        }
        classes.push_back({line.substr(0, colon), words(line.substr(colon + 1, bar - colon - 1)),
                           words(line.substr(bar + 1))});
    }
}

std::vector<ScriptClass> listedClasses() {
    std::vector<std::filesystem::path> lists;
    for (const auto& entry : std::filesystem::directory_iterator(KS_CLASS_LISTS))
        if (entry.path().filename().string().ends_with("-classes.txt")) lists.push_back(entry.path());
    std::sort(lists.begin(), lists.end());
    std::vector<ScriptClass> classes;
    for (const auto& list : lists) readList(list, classes);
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
    ASSERT_FALSE(classes.empty()) << "no classes read from the lists in " << KS_CLASS_LISTS;
    lua::Env env;
    KSFramework::ScriptApi::RegisterAll(env);
    Api api;
    for (lua::ApiClass& listed : lua::listApi(env)) api[listed.name] = std::move(listed);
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
            for (const Listed& value : cls.statics)
                EXPECT_FALSE(env.run("return " + cls.name + "." + value.name, "classes")[0].isNil())
                    << cls.name << "." << value.name << " is missing";
            continue;
        }
        for (const Listed& member : cls.statics) {
            lua::detail::pushRef(L, info->classTable);  // static methods, stored raw
            bool found = has(L, member.name, true);
            lua::detail::pushRef(L, info->statics);
            found = found || has(L, member.name);
            lua_pop(L, 2);
            EXPECT_TRUE(found) << cls.name << "." << member.name << " is missing";
            expectKind(api, cls.name, true, member);
        }
        lua::detail::pushRef(L, info->members);
        for (const Listed& member : cls.members) {
            EXPECT_TRUE(has(L, member.name)) << cls.name << ":" << member.name << " is missing";
            expectKind(api, cls.name, false, member);
        }
        lua_pop(L, 1);
    }
}

TEST(ScriptClasses, EveryRegisteredClassIsListed) {
    std::set<std::string> listed;
    for (const ScriptClass& cls : listedClasses()) listed.insert(cls.name);
    lua::Env env;
    KSFramework::ScriptApi::RegisterAll(env);
    for (const lua::ApiClass& cls : lua::listApi(env))
        EXPECT_TRUE(listed.contains(cls.name)) << cls.name << " is registered but in no list beside this test";
}

}  // namespace
