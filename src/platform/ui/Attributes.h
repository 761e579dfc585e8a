// Attributes — reading typed attributes of a package description element,
// with errors that name the element and the attribute.
#pragma once

#include <pugixml.hpp>

#include <string>

#include "platform/ui/Color.h"

namespace ui::attributes {

float number(const pugi::xml_node& element, const char* name, float fallback);
int integer(const pugi::xml_node& element, const char* name, int fallback);
bool boolean(const pugi::xml_node& element, const char* name, bool fallback);
Color color(const pugi::xml_node& element, const char* name, Color fallback);
std::string text(const pugi::xml_node& element, const char* name, const std::string& fallback = {});

}  // namespace ui::attributes
