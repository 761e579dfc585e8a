// Translations — the string source applied when components are built: a
// table of <string name="component-address">text</string> entries, grouped
// by the component identifier before the first "-"; the rest addresses an
// object inside it by its identifier.  Loading a table replaces the whole
// source.  One source per client.  Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace ui {

class Translations {
public:
    Translations() = delete;

    // Parses the XML table; throws std::invalid_argument for XML that does
    // not parse (the old source then stays).  Entries whose name holds no
    // "-" are ignored; a later entry replaces an earlier one.
    static void setStringsSource(std::string_view xml);
    // The translated text for the object `address` of component
    // `componentId`; null when there is none.
    static const std::string* lookup(std::string_view componentId, std::string_view address);
};

}  // namespace ui
