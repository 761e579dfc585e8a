// FrameCutter — cuts the game protocol's length-prefixed frames out of a
// connection's byte stream; the TCP and the KCP client share it.
//
// Every complete frame (int32 big-endian length L, then L bytes) is handed
// on in order, and the incomplete tail (a partial frame, or four bytes or
// fewer) waits in the receive buffer for the next read.  Frames that a read
// holds whole are cut straight from the read's bytes; only a tail is copied,
// into a buffer made room for from its length field, and the next reads
// append to it just up to the end of that frame, so that each byte is copied
// once.  A frame completed that way is handed on as `waited`: it lies in
// `waitedStorage`, which CutFrames sets, for a handler that keeps views into
// it; every other frame lies in bytes that are gone once its handler
// returns.
// A negative length throws; so does whatever the frame handler throws, and
// the buffer then holds every byte it held plus the whole read, as though
// the read had been appended before anything was cut.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "base/BigEndian.h"
#include "base/Bytes.h"
#include "net/ByteBuffer.h"
#include "net/MemoryStream.h"
#include "platform/engine/SharedBytes.h"

namespace KSFramework {

namespace detail {

inline std::size_t frameLength(const std::uint8_t* field) {
    const std::int32_t length = base::loadBigEndian<std::int32_t>(field);
    if (length < 0) throw std::invalid_argument("negative frame length " + std::to_string(length));
    return static_cast<std::size_t>(length);
}

inline void append(MemoryStream& stream, const std::uint8_t* bytes, std::size_t count) {
    if (count == 0) return;
    stream.Seek(0, SeekOrigin::End);
    stream.Write(bytes, count);
}

// Hands on the whole frames at the start of `data` while more than four
// bytes are left; returns where it stopped, and in `incomplete` the length
// (field included) of a frame that stops there unfinished.
template <class OnFrame>
std::size_t cutWhole(const std::uint8_t* data, std::size_t size, OnFrame& onFrame, std::size_t& incomplete) {
    std::size_t at = 0;
    while (size - at > 4) {
        const std::size_t frame = frameLength(data + at);
        if (size - at - 4 < frame) {
            incomplete = 4 + frame;
            break;
        }
        onFrame(std::span<const std::uint8_t>(data + at + 4, frame), false);
        at += 4 + frame;
    }
    return at;
}

}  // namespace detail

// onFrame(std::span<const std::uint8_t> frame, bool waited)
template <class OnFrame>
void CutFrames(ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length, OnFrame&& onFrame,
               engine::SharedBytes& waitedStorage) {
    constexpr std::size_t kMaxFrameReserve = std::size_t{64} << 20;
    if (!receiveBuffer.stream) throw std::logic_error("ByteBuffer: the buffer is closed");
    MemoryStream& stream = *receiveBuffer.stream;
    // The waiting frame this read completed, with its length field.
    engine::SharedBytes& completed = waitedStorage;
    completed = {};
    std::size_t used = 0;   // bytes of the read taken into the buffer or cut
    std::size_t incomplete = 0;
    try {
        if (const auto held = static_cast<std::size_t>(stream.Length()); held > 0) {
            // The waiting frame takes its length field, then its bytes up to
            // its end; like every frame it is cut only once more than four
            // bytes are there (a frame of length 0 waits for a byte behind it).
            used = std::min(length, held < 4 ? 4 - held : 0);
            detail::append(stream, bytes, used);
            const std::size_t waiting = held + used;
            if (waiting >= 4 && waiting + (length - used) > 4) {
                const std::size_t frame = detail::frameLength(stream.Data());
                if (waiting <= 4 + frame) {
                    // Room was made when the length field arrived, unless
                    // the frame is beyond kMaxFrameReserve.
                    if (waiting == 4 && 4 + frame <= kMaxFrameReserve) stream.Reserve(4 + frame);
                    const std::size_t taken = std::min(4 + frame - waiting, length - used);
                    detail::append(stream, bytes + used, taken);
                    used += taken;
                    if (waiting + taken == 4 + frame) {
                        completed = stream.TakeBytes();
                        onFrame(completed.span().subspan(4), true);
                    }
                } else {
                    // Only after a failure does the buffer hold more than one
                    // frame: they are cut where they lie.
                    detail::append(stream, bytes + used, length - used);
                    used = length;
                    const std::size_t size = static_cast<std::size_t>(stream.Length());
                    const std::size_t at = detail::cutWhole(stream.Data(), size, onFrame, incomplete);
                    std::memmove(stream.Data(), stream.Data() + at, size - at);
                    stream.SetLength(static_cast<std::int64_t>(size - at));
                }
            }
        }
        if (stream.Length() == 0) used += detail::cutWhole(bytes + used, length - used, onFrame, incomplete);
    } catch (...) {
        if (!completed.empty()) detail::append(stream, completed.data(), completed.size());
        detail::append(stream, bytes + used, length - used);
        throw;
    }
    // Room for the whole waiting frame at once spares a large frame the
    // copies of growing step by step; a length field alone never reserves
    // more than kMaxFrameReserve, beyond which the buffer grows as bytes come.
    if (incomplete != 0 && incomplete <= kMaxFrameReserve) stream.Reserve(incomplete);
    detail::append(stream, bytes + used, length - used);
}

// For a handler that keeps no views into its frames.
template <class OnFrame>
void CutFrames(ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length, OnFrame&& onFrame) {
    engine::SharedBytes waited;
    CutFrames(receiveBuffer, bytes, length, onFrame, waited);
}

}  // namespace KSFramework
