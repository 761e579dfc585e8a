// BundleTestFiles — small real media files made on the spot for the bundle
// and asset tests: PNG and JPEG images through stb_image_write, WAV and FLAC
// sound through libsndfile writing into memory, and the bundle tests' fixture.
#pragma once

#include "base/Bytes.h"
#include "platform/engine/BundleFormat.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#define STBIW_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace bundle_test {

using base::Bytes;

// RGBA pixels where every pixel tells its place: r = x * 16, g = y * 16,
// b = 200, a = 255 (exact in PNG, close in JPEG).
inline Bytes gradient(int width, int height) {
    Bytes rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 200, 255});
    return rgba;
}

inline void appendTo(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

inline Bytes png(int width, int height) {
    Bytes out;
    const Bytes pixels = gradient(width, height);
    if (!stbi_write_png_to_func(appendTo, &out, width, height, 4, pixels.data(), width * 4))
        throw std::runtime_error("PNG encoding failed");
    return out;
}

inline Bytes jpeg(int width, int height) {
    Bytes out;
    const Bytes pixels = gradient(width, height);
    if (!stbi_write_jpg_to_func(appendTo, &out, width, height, 4, pixels.data(), 95))
        throw std::runtime_error("JPEG encoding failed");
    return out;
}

// A growing file in memory for libsndfile to write into.
struct MemoryFile {
    Bytes bytes;
    sf_count_t position = 0;

    static sf_count_t length(void* self) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size()); }
    static sf_count_t seek(sf_count_t offset, int whence, void* self) {
        auto* file = static_cast<MemoryFile*>(self);
        const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? file->position : length(self);
        file->position = std::max<sf_count_t>(0, base + offset);
        return file->position;
    }
    static sf_count_t read(void* out, sf_count_t count, void* self) {
        auto* file = static_cast<MemoryFile*>(self);
        const sf_count_t left = std::max<sf_count_t>(0, length(self) - file->position);
        const sf_count_t taken = std::min(count, left);
        std::memcpy(out, file->bytes.data() + file->position, static_cast<std::size_t>(taken));
        file->position += taken;
        return taken;
    }
    static sf_count_t write(const void* data, sf_count_t count, void* self) {
        auto* file = static_cast<MemoryFile*>(self);
        const auto end = static_cast<std::size_t>(file->position + count);
        if (file->bytes.size() < end) file->bytes.resize(end);
        std::memcpy(file->bytes.data() + file->position, data, static_cast<std::size_t>(count));
        file->position += count;
        return count;
    }
    static sf_count_t tell(void* self) { return static_cast<MemoryFile*>(self)->position; }
};

// `frames` frames of a 440 Hz tone, the same on every channel.
inline std::vector<float> tone(int frequency, int channels, int frames) {
    std::vector<float> samples;
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            samples.push_back(0.5f * static_cast<float>(std::sin(2 * 3.14159265358979 * 440 * i / frequency)));
    return samples;
}

// A sound file of the format (SF_FORMAT_WAV | SF_FORMAT_PCM_16, ...).
inline Bytes sound(int format, int frequency, int channels, const std::vector<float>& samples) {
    MemoryFile file;
    SF_VIRTUAL_IO io{MemoryFile::length, MemoryFile::seek, MemoryFile::read, MemoryFile::write, MemoryFile::tell};
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = channels;
    info.format = format;
    SNDFILE* handle = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!handle) throw std::runtime_error(std::string("libsndfile cannot write: ") + sf_strerror(nullptr));
    sf_writef_float(handle, samples.data(), static_cast<sf_count_t>(samples.size() / channels));
    sf_close(handle);
    return file.bytes;
}

inline Bytes wav(int frequency, int channels, int frames) {
    return sound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, frequency, channels, tone(frequency, channels, frames));
}

inline void putU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void putU64(Bytes& bytes, std::size_t at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint64_t getU64(const Bytes& bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i) value |= std::uint64_t{bytes[at + i]} << (8 * i);
    return value;
}

// Recomputes the checksum after a test has edited header or table fields.
inline void resign(Bytes& bytes) {
    const std::size_t tableSize = getU64(bytes, 24);
    putU32(bytes, engine::bundle_format::ChecksumOffset,
           engine::bundleChecksum(std::span(bytes).first(engine::bundle_format::HeaderSize + tableSize)));
}

// The bundle with its last asset's payload (which ends the data area) cut
// to `keep` bytes, table and header adjusted to match.
inline Bytes cutLastPayload(Bytes bytes, std::size_t keep) {
    const auto table = engine::parseBundle(bytes);
    const auto& last = table.entries.back();
    const std::size_t entryAt = table.dataOffset - engine::bundle_format::EntryFixedSize - last.name.size();
    const std::size_t cut = static_cast<std::size_t>(last.size) - keep;
    putU64(bytes, entryAt + 16, keep);
    putU64(bytes, 32, table.dataSize - cut);
    bytes.resize(bytes.size() - cut);
    resign(bytes);
    return bytes;
}

inline std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Every test's world starts with no loaded bundle and no loose asset.
using BundleTest = testing::Test;

}  // namespace bundle_test
