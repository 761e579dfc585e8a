// BundleFormat — reading and checking a bundle's header and table.
#include "platform/engine/BundleFormat.h"

#include "platform/engine/LittleEndianReader.h"
#include "platform/engine/FormatError.h"

#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>

namespace engine {
namespace {

using namespace bundle_format;

// Turns a raw block into a BundleTable, or throws a FormatError at the first check that fails.
// parseBundle runs the checks from cheap to detailed: signature, header fields, sizes against the
// block, checksum, and then the entries one by one. Each later step relies on the earlier ones, so
// their order matters. Names are copied into a buffer the table owns, and a hash index over them
// then serves find and exposes duplicates. Payload offsets are checked for range, but the payloads
// themselves are not read here.
bool startsWith(std::span<const std::uint8_t> block, std::span<const std::uint8_t> prefix) {
    return block.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), block.begin());
}

std::string hexPrefix(std::span<const std::uint8_t> block) {
    std::string text;
    // Room for a space, two hex digits and the terminating null.
    char byte[4];
    for (std::size_t i = 0; i < std::min<std::size_t>(block.size(), Signature.size()); ++i) {
        std::snprintf(byte, sizeof byte, i ? " %02X" : "%02X", block[i]);
        text += byte;
    }
    return text;
}

// Passing an earlier result as the running value continues that checksum, so separate pieces sum
// as if they were contiguous.
std::uint32_t crc(std::uint32_t running, std::span<const std::uint8_t> bytes) {
    return static_cast<std::uint32_t>(crc32_z(running, bytes.data(), bytes.size()));
}

void checkSignature(std::span<const std::uint8_t> block) {
    // Must come first: an empty block would also pass for a signature cut short further down.
    if (block.empty()) throw FormatError("not an asset bundle: there is no data");
    if (startsWith(block, EscapeSignature))
        throw FormatError("the data still carries the escape header (strip it first; a damaged escaped file "
                          "keeps its header too)");
    if (!startsWith(block, Signature)) {
        // A short block that matches the signature as far as it goes is reported as truncated
        // rather than foreign.
        if (block.size() < Signature.size() && std::equal(block.begin(), block.end(), Signature.begin()))
            throw FormatError("truncated header: " + std::to_string(block.size()) + " of " +
                              std::to_string(HeaderSize) + " bytes");
        throw FormatError("not an asset bundle: the data starts with " + hexPrefix(block));
    }
}

// Reads one entry; its name is copied to `names`, which moves past it.
BundleEntry readEntry(LittleEndianReader& table, std::size_t index, std::uint64_t dataSize, char*& names) {
    // The names of the entry's fields, for the messages: made only for a read
    // that is going to fail, since the table of a big bundle has thousands.
    const auto where = [index] { return "asset #" + std::to_string(index); };
    // Declared outside the lambda because the view that field returns may point into it and has to
    // last until the read is done.
    std::string failing;
    const auto field = [&](std::size_t bytes, std::string_view part) -> std::string_view {
        if (table.remaining() >= bytes) return part;
        failing = where() + " " + std::string(part);
        return failing;
    };
    const std::uint32_t kindNumber = table.u32(field(4, "kind"));
    const std::uint32_t nameLength = table.u32(field(4, "name length"));
    const std::uint64_t offset = table.u64(field(8, "offset"));
    const std::uint64_t size = table.u64(field(8, "size"));
    if (nameLength == 0 || nameLength > MaxNameLength)
        throw FormatError(where() + " has a name of " + std::to_string(nameLength) + " bytes (1 to " +
                          std::to_string(MaxNameLength) + " allowed)");
    const auto nameBytes = table.bytes(nameLength, field(nameLength, "name"));
    // Fits because the buffer is as large as the whole table, of which the names are only a part.
    std::memcpy(names, nameBytes.data(), nameBytes.size());
    const std::string_view name(names, nameBytes.size());
    names += nameBytes.size();
    const auto kind = assetKindFromNumber(kindNumber);
    if (!kind)
        throw FormatError(where() + " \"" + std::string(name) + "\" is of unknown kind " + std::to_string(kindNumber));
    // Subtracting, after the offset is known to be in range, avoids the overflow that offset +
    // size could have. With 100 data bytes, offset 90 allows a size of 10 but not 20, and offset
    // 100 allows only an empty asset.
    if (offset > dataSize || size > dataSize - offset)
        throw FormatError(where() + " \"" + std::string(name) + "\": bytes " + std::to_string(offset) + " + " +
                          std::to_string(size) + " lie past the data area of " + std::to_string(dataSize) + " bytes");
    return {name, *kind, offset, size};
}

std::size_t hashOf(std::string_view name) noexcept { return std::hash<std::string_view>{}(name); }

}  // namespace

// Walks from the name's home slot until it meets the name or a free slot, wrapping at the end
// through the mask. The walk ends because at least half of the slots are free.
std::optional<std::size_t> BundleTable::find(std::string_view name) const noexcept {
    if (slots_.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hashOf(name) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = slots_[slot];
        if (held == 0) return std::nullopt;
        if (entries[held - 1].name == name) return held - 1;
    }
}

// Needs slots_ already sized to a power of two with a free slot left. It probes in the same
// sequence as find, which is what lets find reach the entry later.
bool BundleTable::index(std::size_t entry) {
    const std::string_view name = entries[entry].name;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = hashOf(name) & mask;; slot = (slot + 1) & mask) {
        std::uint32_t& held = slots_[slot];
        if (held == 0) {
            held = static_cast<std::uint32_t>(entry + 1);
            return true;
        }
        if (entries[held - 1].name == name) return false;
    }
}

// Four zero bytes stand in for the stored checksum, so the result does not depend on what that
// field holds. The input must reach at least to the end of the field, 24 bytes in.
std::uint32_t bundleChecksum(std::span<const std::uint8_t> headerAndTable) {
    const std::uint8_t zeros[4] = {};
    std::uint32_t sum = crc(0, headerAndTable.first(ChecksumOffset));
    sum = crc(sum, zeros);
    return crc(sum, headerAndTable.subspan(ChecksumOffset + 4));
}

BundleTable parseBundle(std::span<const std::uint8_t> block) {
    checkSignature(block);
    if (block.size() < HeaderSize)
        throw FormatError("truncated header: " + std::to_string(block.size()) + " of " + std::to_string(HeaderSize) +
                          " bytes");
    LittleEndianReader header(block.first(HeaderSize));
    header.bytes(Signature.size(), "signature");
    const std::uint32_t version = header.u32("version");
    if (version != Version)
        throw FormatError("bundle format version " + std::to_string(version) + " is not supported (this reader reads " +
                          std::to_string(Version) + ")");
    const std::uint32_t flags = header.u32("flags");
    if (flags != 0) throw FormatError("reserved header flags are set (" + std::to_string(flags) + ")");
    const std::uint32_t count = header.u32("asset count");
    const std::uint32_t checksum = header.u32("checksum");
    const std::uint64_t tableSize = header.u64("table size");
    const std::uint64_t dataSize = header.u64("data size");

    const std::uint64_t body = block.size() - HeaderSize;
    // The first test keeps the subtraction in the second from wrapping. A block of 1040 bytes has
    // a body of 1000, so a table of 200 requires exactly 800 bytes of data.
    if (tableSize > body || dataSize != body - tableSize)
        throw FormatError("the header announces " + std::to_string(tableSize) + " + " + std::to_string(dataSize) +
                          " bytes after it, the data has " + std::to_string(body) + " (truncated or padded)");
    if (bundleChecksum(block.first(HeaderSize + tableSize)) != checksum)
        throw FormatError("the header and table checksum does not match (corrupt data)");
    // Checked before the reserve below, so the header's count cannot ask for more entries than the
    // table could hold: 240 table bytes allow at most 10.
    if (count > tableSize / EntryFixedSize)
        throw FormatError(std::to_string(count) + " assets do not fit a table of " + std::to_string(tableSize) +
                          " bytes");

    BundleTable result;
    result.dataOffset = HeaderSize + tableSize;
    result.dataSize = dataSize;
    result.entries.reserve(count);
    // The names take less than the table they are read from.
    result.names_.reset(new char[static_cast<std::size_t>(tableSize)]);
    // Advances through the buffer as readEntry appends names. The buffer is never resized, and
    // moving the table hands over the same allocation, so the entries' views stay valid.
    char* names = result.names_.get();
    LittleEndianReader table(block.subspan(HeaderSize, tableSize));
    for (std::uint32_t i = 0; i < count; ++i) result.entries.push_back(readEntry(table, i, dataSize, names));
    table.expectEnd("the table");

    // Doubling before rounding up leaves at least half of the slots free: 5 assets get 16 slots, 4
    // get 8. With no assets the index stays empty, which find handles separately.
    if (count > 0) result.slots_.assign(std::bit_ceil(2 * static_cast<std::size_t>(count)), 0);
    for (std::size_t i = 0; i < result.entries.size(); ++i)
        if (!result.index(i))
            throw FormatError("asset #" + std::to_string(i) + ": the name \"" + std::string(result.entries[i].name) +
                              "\" is taken by an earlier asset");
    return result;
}

std::string bundleListing(const BundleTable& table) {
    const std::size_t assets = table.entries.size();
    std::string listing = std::to_string(assets) + (assets == 1 ? " asset, " : " assets, ") +
                          std::to_string(table.dataSize) + (table.dataSize == 1 ? " byte of data\n" : " bytes of data\n");
    for (const auto& entry : table.entries) {
        // Holds only the kind and size columns, at most 35 characters even for a 20-digit size.
        // The name can be far longer, so it is appended on its own.
        char line[64];
        std::snprintf(line, sizeof line, "%-12s %12llu  ", std::string(assetKindName(entry.kind)).c_str(),
                      static_cast<unsigned long long>(entry.size));
        listing += line;
        listing += entry.name;
        listing += '\n';
    }
    return listing;
}

}  // namespace engine

