// ComponentReader — resolving references.
#include "platform/engine/ComponentReader.h"

#include "platform/engine/FormatError.h"
#include "platform/engine/SpriteAtlas.h"

#include <string>

namespace engine {

// Turns the names a ComponentWriter stored back into live assets through the lookup callback. Each
// asset found goes into uses_, which takeUses hands over so that its holder can keep the assets
// alive. An empty name gives null, while a name the lookup cannot find throws FormatError.
std::shared_ptr<Object> ComponentReader::assetReference(AssetKind kind) {
    const std::string name = string("asset reference");
    if (name.empty()) return nullptr;
    auto asset = lookup_(name, kind);
    if (!asset)
        throw FormatError("the " + std::string(assetKindName(kind)) + " \"" + name +
                          "\" it refers to is not in the bundle");
    uses_.push_back(asset);
    return asset;
}

void ComponentReader::wrongClass(AssetKind kind) {
    throw FormatError("a reference to a " + std::string(assetKindName(kind)) + " found an object of another class");
}

std::shared_ptr<Sprite> ComponentReader::spriteReference() {
    const std::string atlasName = string("sprite atlas reference");
    // Both strings are read before the empty check because the writer stores two even for no
    // sprite; returning earlier would make the next field start at the wrong byte.
    const std::string spriteName = string("sprite reference");
    if (atlasName.empty()) return nullptr;
    auto found = lookup_(atlasName, AssetKind::SpriteAtlas);
    auto atlas = std::dynamic_pointer_cast<SpriteAtlas>(found);
    // A found object that fails the cast is of the wrong class, a null one is missing; each gets
    // its own message.
    if (found && !atlas) wrongClass(AssetKind::SpriteAtlas);
    if (!atlas) throw FormatError("the sprite atlas \"" + atlasName + "\" it refers to is not in the bundle");
    auto sprite = atlas->getSprite(spriteName);
    if (!sprite) throw FormatError("the sprite atlas \"" + atlasName + "\" has no sprite \"" + spriteName + "\"");
    uses_.push_back(std::move(atlas));
    return sprite;
}

}  // namespace engine
