// BundleFormat — the layout of a bundle file (docs/bundle-format.md): a
// 40-byte header, a table of named assets with their kind and byte range,
// then the data area with the payloads.  Little-endian throughout.
//
// parseBundle reads and checks the header and the table of a whole bundle
// and never reads past its block: every count, length and offset is checked
// against the bytes that are there, so a corrupt, truncated or foreign block
// gives a FormatError naming the problem, never a crash.
#pragma once

#include "platform/engine/AssetKind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace bundle_format {

// 0x89 keeps text tools away, "KSB" names the format, CR LF and LF catch a
// copy that converted line ends, 0x1A stops a console listing.
inline constexpr std::array<std::uint8_t, 8> Signature{0x89, 'K', 'S', 'B', 0x0D, 0x0A, 0x1A, 0x0A};
// The first four bytes of an escaped block (src/native/Transforms.h): such
// data still needs its strip before it is a bundle.
inline constexpr std::array<std::uint8_t, 4> EscapeSignature{0x1B, 'K', 'S', 'E'};
inline constexpr std::uint32_t Version = 1;
inline constexpr std::size_t HeaderSize = 40;
inline constexpr std::size_t EntryFixedSize = 24;  // kind, name length, offset, size
inline constexpr std::size_t MaxNameLength = 1024;
inline constexpr std::size_t ChecksumOffset = 20;

}  // namespace bundle_format

struct BundleEntry {
    std::string_view name;  // held by the table the entry belongs to
    AssetKind kind;
    std::uint64_t offset;  // from the start of the data area
    std::uint64_t size;
};

class BundleTable;
// Throws FormatError for anything that is not an intact bundle of this version.
BundleTable parseBundle(std::span<const std::uint8_t> block);

// The assets of a bundle, with their names in one block and an index by
// name: a bundle of thousands of scripts opens with two allocations for
// them rather than two per asset.  Moved, never copied, as the entries view
// the names the table holds.
class BundleTable {
public:
    BundleTable() = default;
    BundleTable(BundleTable&&) = default;
    BundleTable& operator=(BundleTable&&) = default;
    BundleTable(const BundleTable&) = delete;
    BundleTable& operator=(const BundleTable&) = delete;

    // The index in `entries` of the asset of that name.
    std::optional<std::size_t> find(std::string_view name) const noexcept;

    std::vector<BundleEntry> entries;  // in table order
    std::size_t dataOffset = 0;        // where the data area starts in the block
    std::size_t dataSize = 0;

private:
    friend BundleTable parseBundle(std::span<const std::uint8_t> block);

    // Indexes entry `entry`; false, leaving it out, when an indexed one has its name.
    bool index(std::size_t entry);

    std::unique_ptr<char[]> names_;  // every entry's name, one after the other
    // Open addressing over a power-of-two number of slots, at most half of
    // them used: an entry's index + 1, or 0 for a free slot.
    std::vector<std::uint32_t> slots_;
};

// The checksum field's value for a header and table: the CRC-32 of the
// header with that field zeroed, followed by the table.
std::uint32_t bundleChecksum(std::span<const std::uint8_t> headerAndTable);

// One line per asset, "<kind> <size> <name>", in table order, after a first
// line with the count and the data size: what `inspect` prints.
std::string bundleListing(const BundleTable& table);

}  // namespace engine
