// ComponentWriter — references by name.
#include "platform/engine/ComponentWriter.h"

#include "platform/engine/Object.h"
#include "platform/engine/Sprite.h"

namespace engine {

// Writes a reference as the asset's name and records it in references_; a null pointer writes an
// empty name and records nothing.
void ComponentWriter::assetReference(AssetKind kind, const Object* asset) {
    string(asset ? asset->name() : std::string());
    if (asset) references_.push_back({kind, asset->name(), {}});
}

void ComponentWriter::spriteReference(const Sprite* sprite) {
    // Two strings go out even for null, because ComponentReader::spriteReference reads two.
    string(sprite ? sprite->atlasName() : std::string());
    string(sprite ? sprite->name() : std::string());
    if (sprite) references_.push_back({AssetKind::SpriteAtlas, sprite->atlasName(), sprite->name()});
}

}  // namespace engine
