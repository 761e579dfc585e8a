// UIPackageAsset — its payload layout.
#include "platform/engine/UIPackageAsset.h"

#include "platform/engine/LittleEndianReader.h"
#include "platform/engine/LittleEndianWriter.h"
#include "platform/engine/FormatError.h"

#include <stdexcept>

namespace engine {

// Packs a UI package's name and bytes into one payload and unpacks it again, decode keeping the
// bytes as a slice of that payload. Construction, encode and decode each refuse an empty package
// name.
UIPackageAsset::UIPackageAsset(std::string name, std::string packageName, SharedBytes bytes)
    : Asset(std::move(name)), packageName_(std::move(packageName)), bytes_(std::move(bytes)) {
    // Tests the member, and the message uses this->name(), because both parameters have been moved
    // from by now.
    if (packageName_.empty())
        throw std::invalid_argument("the UI package asset \"" + this->name() + "\" needs a package name");
}

base::Bytes UIPackageAsset::encode(std::string_view packageName, std::span<const std::uint8_t> bytes) {
    if (packageName.empty()) throw std::invalid_argument("a UI package asset needs a package name");
    LittleEndianWriter out;
    out.string(packageName);
    out.bytes(bytes);
    return out.take();
}

std::shared_ptr<UIPackageAsset> UIPackageAsset::decode(std::string name, const SharedBytes& payload) {
    LittleEndianReader in(payload.span());
    std::string packageName = in.string("package name");
    if (packageName.empty()) throw FormatError("the UI package has no name");
    // The bytes start where the name ended: a 3-byte name after its 4-byte length gives offset 7.
    return std::make_shared<UIPackageAsset>(std::move(name), std::move(packageName), payload.slice(in.position()));
}

}  // namespace engine
