// PackDescriptions — the small JSON files of a source tree that describe
// what has no file format of its own: materials (.mat), scene-object
// templates (.template), sprite atlases (atlas.json) and the dependencies
// between bundles (dependencies.json).  Layouts in docs/pack.md.
//
// Readers are strict: a syntax error, a missing or mistyped member and an
// unknown member each throw PackError naming the file and the member, so a
// typo never packs silently into a default.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Material.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SpriteAtlas.h"

namespace KSFramework {

// The material `name` described by `text`.
std::shared_ptr<engine::Material> readMaterialDescription(const std::string& file, std::string name,
                                                          std::string_view text);

// The template's root, a template node named `defaultName` unless the
// description names it.  Renderers refer to materials of `materials` by
// their asset names.
std::shared_ptr<engine::SceneObject> readTemplateDescription(
    const std::string& file, const std::string& defaultName, std::string_view text,
    const std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>& materials);

// The sprite rectangles of an atlas, in the order written.
std::vector<engine::SpriteRegion> readAtlasDescription(const std::string& file, std::string_view text);

// Each bundle's declared dependencies, by source directory, in the order written.
std::vector<std::pair<std::string, std::vector<std::string>>> readDependencyFile(const std::string& file,
                                                                                 std::string_view text);

}  // namespace KSFramework
