// FrameCutter — cuts the game protocol's length-prefixed frames out of a
// connection's receive buffer; the TCP and the KCP client share it.
//
// The new bytes are appended, every complete frame (int32 big-endian length
// L, then L bytes) is handed on in order, and the incomplete tail (a partial
// frame, or four bytes or fewer) stays for the next read.  A negative length
// throws; so does whatever the frame handler throws, and the buffer then
// still holds every byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

#include "base/BigEndian.h"
#include "net/ByteBuffer.h"
#include "net/MemoryStream.h"

namespace KSFramework {

template <class OnFrame>
void CutFrames(ByteBuffer& receiveBuffer, const std::uint8_t* bytes, std::size_t length, OnFrame&& onFrame) {
    constexpr std::size_t kMaxFrameReserve = std::size_t{64} << 20;
    if (!receiveBuffer.stream) throw std::logic_error("ByteBuffer: the buffer is closed");
    MemoryStream& stream = *receiveBuffer.stream;
    stream.Seek(0, SeekOrigin::End);
    stream.Write(bytes, length);

    // Frames are cut straight from the stream's bytes; the stream itself is
    // brought up to date once, after the loop.
    const std::uint8_t* data = stream.Data();
    const std::size_t size = static_cast<std::size_t>(stream.Length());
    std::size_t position = 0;
    std::size_t incomplete = 0;
    while (size - position > 4) {
        const std::int32_t frameLength = base::loadBigEndian<std::int32_t>(data + position);
        if (frameLength < 0) throw std::invalid_argument("negative frame length " + std::to_string(frameLength));
        if (size - position - 4 < static_cast<std::size_t>(frameLength)) {
            incomplete = 4 + static_cast<std::size_t>(frameLength);
            break;
        }
        position += 4;
        const std::span<const std::uint8_t> frame(data + position, static_cast<std::size_t>(frameLength));
        position += frame.size();
        onFrame(frame);
    }

    // Only a read that completed frames moves the tail to the front; when none
    // was cut the tail already starts at 0, and copying it again after every
    // read would make a large frame cost the square of its size.
    if (position > 0) {
        std::memmove(stream.Data(), data + position, size - position);
        stream.SetLength(static_cast<std::int64_t>(size - position));
    }
    // Room for the whole waiting frame at once spares a large frame the
    // copies of growing step by step; a length field alone never reserves
    // more than kMaxFrameReserve, beyond which the buffer grows as bytes come.
    if (incomplete <= kMaxFrameReserve) stream.Reserve(incomplete);
    stream.Seek(0, SeekOrigin::End);
}

}  // namespace KSFramework
