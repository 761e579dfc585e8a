// LuaAnnotations — the script API as annotation files for the Lua language
// server, so that a game team's editor completes and checks calls of host
// classes.  One file per namespace root ("KSFramework.lua", "Engine.lua",
// ...), each valid Lua that declares its classes' tables:
//
//   ---@class KSFramework.ResMgr : Base
//   ---@field Instance KSFramework.ResMgr static field
//   KSFramework.ResMgr = {}
//
//   ---@param p1 string
//   ---@return Engine.SceneObject
//   function KSFramework.ResMgr:GetPrefab(p1) end
//
// An overload set is its first overload as the function and the others as
// `---@overload fun(...)`; a constructor is an `---@overload` of the class;
// an enumeration is an `---@enum` table of its values.
// Type names a language server does not know (a class without a script
// name) are `any`.
#pragma once

#include <string>
#include <vector>

#include "platform/lua/ApiListing.h"

namespace kshost {

// Writes the files into `directory` (made when missing) and returns their
// paths; throws std::runtime_error when one cannot be written.
std::vector<std::string> writeLuaAnnotations(const std::vector<lua::ApiClass>& classes, const std::string& directory);

}  // namespace kshost
