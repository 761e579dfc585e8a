// TextAsset — a named block of bytes from a bundle: scripts, localisation
// tables, any data file.  text() reads the bytes as UTF-8 (a leading byte
// order mark is not part of the text); bytes() gives them unchanged.  The
// bytes are a range of the bundle's data, shared rather than copied.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/Asset.h"
#include "platform/engine/AssetKind.h"
#include "platform/engine/SharedBytes.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class TextAsset : public Asset {
public:
    static constexpr AssetKind kind = AssetKind::Text;

    TextAsset(std::string name, SharedBytes bytes) : Asset(std::move(name)), bytes_(std::move(bytes)) {}
    TextAsset(std::string name, base::Bytes bytes) : TextAsset(std::move(name), SharedBytes(std::move(bytes))) {}

    std::span<const std::uint8_t> bytes() const noexcept { return bytes_.span(); }
    std::string_view text() const noexcept;
    std::size_t size() const noexcept { return bytes_.size(); }

private:
    SharedBytes bytes_;
};

}  // namespace engine
