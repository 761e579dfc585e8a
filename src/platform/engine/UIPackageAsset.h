// UIPackageAsset — a UI package's description file as a bundle carries it:
// the package's name and its bytes, which the UI toolkit reads when the
// package is added.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetKind.h"
#include "platform/engine/SharedBytes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class UIPackageAsset : public Asset {
public:
    static constexpr AssetKind kind = AssetKind::UIPackage;

    // Throws std::invalid_argument for an empty package name.
    UIPackageAsset(std::string name, std::string packageName, SharedBytes bytes);

    // The payload: the package name (u32 length, UTF-8), then the bytes.
    static base::Bytes encode(std::string_view packageName, std::span<const std::uint8_t> bytes);
    static std::shared_ptr<UIPackageAsset> decode(std::string name, const SharedBytes& payload);

    const std::string& packageName() const noexcept { return packageName_; }
    std::span<const std::uint8_t> bytes() const noexcept { return bytes_.span(); }

private:
    std::string packageName_;
    SharedBytes bytes_;
};

}  // namespace engine
