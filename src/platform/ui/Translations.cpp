// Translations — the parsed table, grouped by component.
#include "platform/ui/Translations.h"

#include <pugixml.hpp>

#include <map>
#include <stdexcept>

#include "base/World.h"

namespace ui {
namespace {

using Group = std::map<std::string, std::string, std::less<>>;
using Table = std::map<std::string, Group, std::less<>>;

// The client's source, loaded by its scripts.
struct Source {
    Table table;
};

Table& source() { return base::World::current().get<Source>().table; }

}  // namespace

void Translations::setStringsSource(std::string_view xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed)
        throw std::invalid_argument("translation table: " + std::string(parsed.description()) + " at byte " +
                                    std::to_string(parsed.offset));
    // The table is filled aside and moved in at the end, so a failed parse leaves the current one
    // untouched.
    Table table;
    for (const pugi::xml_node entry : document.document_element().children("string")) {
        const std::string name = entry.attribute("name").value();
        const std::size_t dash = name.find('-');
        if (dash == std::string::npos) continue;
        // The name "c12-title-2" splits at the first dash into component "c12" and address
        // "title-2".
        table[name.substr(0, dash)].insert_or_assign(name.substr(dash + 1), entry.text().get());
    }
    source() = std::move(table);
}

// The pointer leads into the table and is valid only until the next load or clear. An empty
// translation gives a pointer to an empty string, not null.
const std::string* Translations::lookup(std::string_view componentId, std::string_view address) {
    const auto group = source().find(componentId);
    if (group == source().end()) return nullptr;
    const auto entry = group->second.find(address);
    return entry == group->second.end() ? nullptr : &entry->second;
}

}  // namespace ui
