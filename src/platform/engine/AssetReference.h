// AssetReference — one asset that a serialised component refers to by name
// within its own bundle: a material, or a sprite of an atlas (then `name`
// is the atlas and `part` the sprite).
#pragma once

#include "platform/engine/AssetKind.h"

#include <string>

namespace engine {

struct AssetReference {
    AssetKind kind;
    std::string name;
    std::string part;
};

}  // namespace engine
