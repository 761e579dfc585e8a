// ComponentWriter — what a component's serialisation hook writes into: the
// little-endian fields of LittleEndianWriter, plus references to other assets of
// the same bundle, written as their names and remembered so that the bundle
// writer can check that the bundle holds them.
#pragma once

#include "platform/engine/AssetKind.h"
#include "platform/engine/AssetReference.h"
#include "platform/engine/LittleEndianWriter.h"

#include <vector>

namespace engine {

class Object;
class Sprite;

class ComponentWriter : public LittleEndianWriter {
public:
    // The asset's name, or an empty name for none.
    void assetReference(AssetKind kind, const Object* asset);
    // The sprite's atlas and its own name, or empty names for none.
    void spriteReference(const Sprite* sprite);

    const std::vector<AssetReference>& references() const noexcept { return references_; }

private:
    std::vector<AssetReference> references_;
};

}  // namespace engine
