// ScriptNames — the records of one client world.
#include "platform/lua/ScriptNames.h"

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

#include "base/World.h"

namespace lua {
namespace {

// Together with std::equal_to<> in byName_, is_transparent lets find take a string_view directly,
// without building a std::string for each lookup.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

// The records of a client world in order, with an index by name and one by
// type: every class record of every environment asks for its type's name,
// and every registration records its name, so neither walks the list.
class Records {
public:
    const std::vector<ScriptName>& all() const noexcept { return all_; }

    const ScriptName* named(std::string_view name) const {
        const auto found = byName_.find(name);
        // The maps store positions, not pointers, so they stay right when the vector grows and
        // moves its records.
        return found == byName_.end() ? nullptr : &all_[found->second];
    }
    const ScriptName* ofType(std::type_index type) const {
        const auto found = byType_.find(type);
        return found == byType_.end() ? nullptr : &all_[found->second];
    }

    // One record per name and per type: a record of either replaces the earlier one.
    void add(std::string_view name, std::type_index type) {
        // Name and type may match two different records: with (A, X) and (B, Y) present, adding
        // (A, Y) removes both and leaves one.
        const bool replaces = named(name) || ofType(type);
        if (replaces)
            std::erase_if(all_, [&](const ScriptName& record) { return record.name == name || record.type == type; });
        all_.push_back({std::string(name), type});
        // Erasing shifts the later records down: replacing position 1 of 0 to 2 moves the old 2 to
        // 1 and puts the new record at 2, so both maps are rebuilt. A plain append moves no
        // position, and two new entries are enough.
        if (replaces) {
            reindex();
        } else {
            byName_.emplace(all_.back().name, all_.size() - 1);
            byType_.emplace(type, all_.size() - 1);
        }
    }

private:
    void reindex() {
        // emplace leaves an existing key as it is, so without clearing first the old positions
        // would survive.
        byName_.clear();
        byType_.clear();
        for (std::size_t i = 0; i < all_.size(); ++i) {
            byName_.emplace(all_[i].name, i);
            byType_.emplace(all_[i].type, i);
        }
    }

    std::vector<ScriptName> all_;
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> byName_;
    std::unordered_map<std::type_index, std::size_t> byType_;
};

Records& records() { return base::World::current().get<Records>(); }

}  // namespace

void ScriptNames::record(std::string_view name, const std::type_info& type) {
    const std::type_index index(type);
    // An exact repeat stops here. In add it would match itself, move to the end of the list and
    // force a rebuild of both maps. A known name with another type goes on and replaces the
    // record.
    if (const ScriptName* known = find(name); known && known->type == index) return;
    records().add(name, index);
}

const std::string* ScriptNames::nameOf(const std::type_info& type) {
    // The match is on the exact type: a derived class without a record of its own gets null, not
    // its base's name.
    const ScriptName* record = records().ofType(std::type_index(type));
    return record ? &record->name : nullptr;
}

const ScriptName* ScriptNames::find(std::string_view name) { return records().named(name); }

const std::vector<ScriptName>& ScriptNames::all() { return records().all(); }

}  // namespace lua
