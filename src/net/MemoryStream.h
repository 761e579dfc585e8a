// MemoryStream — bytes in memory with one read/write position: growable when
// it owns its bytes, fixed to the caller's array when made over one.
//
// The position may lie beyond the end: a read there yields nothing, a write
// there first fills the gap with zeros (growable streams only).  After Close
// every member except IsOpen fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "base/Bytes.h"
#include "platform/engine/SharedBytes.h"
#include "util/ByteStream.h"

namespace KSFramework {

enum class SeekOrigin { Begin = 0, Current = 1, End = 2 };

class MemoryStream final : public ByteStream {
public:
    // Empty and growable, at position 0.
    MemoryStream();
    // Over the caller's bytes, not copied: reads and writes go to them, the
    // length stays theirs, and the caller keeps them alive.
    explicit MemoryStream(std::span<std::uint8_t> fixed);

    std::int64_t Length() const;
    std::int64_t Position() const;
    void SetPosition(std::int64_t position);
    // Moves the position relative to the origin and returns the new position.
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin);
    // Cuts or zero-extends the content (growable streams only); the position
    // is kept.
    void SetLength(std::int64_t length);
    // Makes room for `capacity` bytes in all without changing the content
    // (growable streams only), so that appending up to it copies nothing twice.
    void Reserve(std::size_t capacity);
    bool IsOpen() const { return open_; }

    // Writes all `count` bytes at the position and advances it; on a fixed
    // stream a write that does not fit fails before anything is written.
    void Write(const std::uint8_t* data, std::size_t count) override;
    // Copies up to `count` bytes from the position, advances past them and
    // returns how many there were.
    std::size_t Read(std::uint8_t* out, std::size_t count) override;

    // The whole content, offset 0 to Length.
    const std::uint8_t* Data() const;
    std::uint8_t* Data();
    base::Bytes ToArray() const;
    // The content itself, taken out without a copy; the stream is left
    // empty at position 0 (growable streams only).
    engine::SharedBytes TakeBytes();

    // Releases the bytes (a fixed stream just forgets the caller's array).
    void Close();

private:
    void checkOpen() const;
    std::size_t size() const;
    // Moves the content into a block of exactly `capacity` bytes.
    void reallocate(std::size_t capacity);
    // Room for `capacity` bytes in all, growing geometrically past it.
    void grow(std::size_t capacity);
    // Makes the owned content `length` bytes long, new bytes zero.
    void resize(std::size_t length);

    // A growable stream's bytes: `length_` of them in a block of `capacity_`
    // whose spare room is not zero-filled, so that appending writes each
    // byte once.
    std::shared_ptr<std::uint8_t[]> owned_;
    std::size_t length_ = 0;
    std::size_t capacity_ = 0;
    std::span<std::uint8_t> fixed_;
    bool growable_;
    bool open_ = true;
    std::size_t position_ = 0;
};

}  // namespace KSFramework
