// ComponentReader — what a component's serialisation hook reads from: the
// checked little-endian fields of LittleEndianReader over the component's own
// bytes, plus references resolved against the bundle being read.  Every
// asset it resolves is kept in uses(), so that the template holding the
// component keeps those assets alive.
#pragma once

#include "platform/engine/AssetKind.h"
#include "platform/engine/LittleEndianReader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

class Object;
class Sprite;

// Loads the asset of that name and kind from the bundle being read; null
// when it has none.
using AssetLookup = std::function<std::shared_ptr<Object>(std::string_view name, AssetKind kind)>;

class ComponentReader : public LittleEndianReader {
public:
    ComponentReader(std::span<const std::uint8_t> bytes, const AssetLookup& lookup)
        : LittleEndianReader(bytes), lookup_(lookup) {}

    // Null for an empty name; throws FormatError when the bundle lacks it.
    std::shared_ptr<Object> assetReference(AssetKind kind);
    template <class T>
    std::shared_ptr<T> assetReference() {
        auto asset = assetReference(AssetKindOf<T>::value);
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (asset && !typed) wrongClass(AssetKindOf<T>::value);
        return typed;
    }
    std::shared_ptr<Sprite> spriteReference();

    std::vector<std::shared_ptr<Object>> takeUses() noexcept { return std::move(uses_); }

private:
    [[noreturn]] static void wrongClass(AssetKind kind);

    const AssetLookup& lookup_;
    std::vector<std::shared_ptr<Object>> uses_;
};

}  // namespace engine
