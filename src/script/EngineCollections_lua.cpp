// EngineCollections_lua — Engine.Int32List and Engine.Enumerator.
#include "script/EngineCollections.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/lua/Class.h"
#include "platform/lua/Table.h"
#include "script/Enumerator.h"

namespace KSFramework {
namespace {

using Int32List = std::vector<std::int32_t>;

// Lets scripts build host integer lists and step through Lua sequences; both classes own their
// elements, copied out of the table when they are made.
lua::Owned<Int32List> emptyList() { return {std::make_shared<Int32List>()}; }
lua::Owned<Int32List> listOf(Int32List values) { return {std::make_shared<Int32List>(std::move(values))}; }

// The length is read once and values are copied from index 1 up, so {10, 20, 30} gives three items
// and an empty table none. Later changes to the table's slots do not reach the enumerator.
lua::Owned<Enumerator> over(const lua::Table& sequence) {
    std::vector<lua::Value> items;
    const std::size_t length = sequence.length();
    for (std::size_t i = 1; i <= length; ++i) items.push_back(sequence.get(static_cast<lua_Integer>(i)));
    return {std::make_shared<Enumerator>(std::move(items))};
}

}  // namespace

void RegisterEngineCollectionsGlue(lua::Env& env) {
    lua::Class<Int32List>(env, "Engine.Int32List").constructor(&emptyList).constructor(&listOf);
    lua::Class<Enumerator>(env, "Engine.Enumerator")
        .constructor(&over)
        .property("Current", &Enumerator::Current)
        .method("MoveNext", &Enumerator::MoveNext)
        .method("Reset", &Enumerator::Reset);
}

}  // namespace KSFramework
