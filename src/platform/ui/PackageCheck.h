// PackageCheck — the forms of a package description (docs/ui-package.md):
// every attribute of every element against the form its kind takes, the
// names and URLs it refers to, and no component containing itself.  Both
// `kshost pack` and adding a package at run time check a description here,
// so what a run would refuse is refused when the game is packed.
#pragma once

#include <pugixml.hpp>

#include <string>

namespace ui {

// Throws std::invalid_argument naming the package, the element and the
// attribute that is wrong.
void checkDescription(const std::string& package, const pugi::xml_node& root);

}  // namespace ui
