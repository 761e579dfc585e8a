// Dump — the UI tree as text, one object a line, indented by depth:
//
//   root "Root" 0,0 750x1334
//     window "BagWin" 0,0 750x1334
//       component "BagWin" 0,0 750x1334
//         text "title" 20,20 400x50 text="Bag"
//         button "_btnClose" 600,20 100x40 text="Close" hidden
#pragma once

#include <string>

namespace ui {

class Object;

std::string dumpTree(const Object& root);

}  // namespace ui
