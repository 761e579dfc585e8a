// ApiText — the script API as plain text: one block per class (its name and
// base, then one line per member, one per overload of a function) or
// enumeration (its values, then its conversion).
#pragma once

#include <string>
#include <vector>

#include "platform/lua/ApiListing.h"

namespace kshost {

// class KSFramework.Main
//   static method Restarted() -> boolean
//   method GetData(string) -> string
std::string apiText(const std::vector<lua::ApiClass>& classes);

}  // namespace kshost
