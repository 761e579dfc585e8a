// ApiListing — reading the class records of an environment.
#include "platform/lua/ApiListing.h"

#include <algorithm>
#include <tuple>

#include "platform/lua/ClassInfo.h"
#include "platform/lua/Core.h"
#include "platform/lua/Env.h"
#include "platform/lua/ScriptNames.h"
#include "platform/lua/StackGuard.h"

namespace lua {
namespace {

// Statics first, as a reader meets them on the class table.
int kindOrder(MemberKind kind) {
    switch (kind) {
    case MemberKind::Constructor: return 0;
    case MemberKind::StaticField: return 1;
    case MemberKind::StaticProperty: return 2;
    case MemberKind::StaticMethod: return 3;
    case MemberKind::Field: return 4;
    case MemberKind::Property: return 5;
    case MemberKind::Method: return 6;
    case MemberKind::Operator: return 7;
    }
    return 8;
}

ApiClass listClass(lua_State* L, const detail::ClassInfo& cls) {
    ApiClass listed;
    listed.name = cls.name;
    listed.base = cls.base ? cls.base->name : "";
    for (const detail::MemberRecord& record : cls.record) {
        auto same = [&](const ApiMember& member) { return member.name == record.name && member.kind == record.kind; };
        auto member = std::find_if(listed.members.begin(), listed.members.end(), same);
        if (member == listed.members.end()) member = listed.members.insert(member, {record.name, record.kind, {}, "", false});
        if (record.parameters) {
            member->overloads.push_back({record.parameters(L), record.type(L)});
        } else {
            member->type = record.type(L);
            member->readOnly = !record.property->set;
        }
    }
    std::sort(listed.members.begin(), listed.members.end(), [](const ApiMember& a, const ApiMember& b) {
        return std::tuple(kindOrder(a.kind), a.name) < std::tuple(kindOrder(b.kind), b.name);
    });
    return listed;
}

}  // namespace

std::vector<ApiClass> listApi(Env& env) {
    lua_State* L = env.state();
    StackGuard guard(L);
    const auto& records = detail::coreOf(L).classes();
    std::vector<const detail::ClassInfo*> published;
    for (const auto& cls : records)
        if (cls->published) published.push_back(cls.get());
    std::vector<ApiClass> classes;
    // Naming a type makes a record for it when it has none, so the published
    // ones are taken first.
    for (const detail::ClassInfo* cls : published) classes.push_back(listClass(L, *cls));
    // Types that members name and that have a script name but no
    // registration of their own (an engine class without members yet):
    // scripts hold their objects, so they are classes of the API too.
    for (std::size_t i = 0; i < records.size(); ++i) {
        const detail::ClassInfo& cls = *records[i];
        const ScriptName* named = ScriptNames::find(cls.name);
        if (!cls.published && named && named->type == *cls.type) classes.push_back(listClass(L, cls));
    }
    for (const detail::EnumRecord& record : detail::coreOf(L).enums) {
        ApiClass& listed = classes.emplace_back();
        listed.name = record.name;
        listed.enumeration = true;
        listed.values.assign(record.values.begin(), record.values.end());
        listed.members.push_back({"From", MemberKind::StaticMethod, {{{"integer or string"}, "integer"}}, "", false});
    }
    std::sort(classes.begin(), classes.end(), [](const ApiClass& a, const ApiClass& b) { return a.name < b.name; });
    return classes;
}

}  // namespace lua
