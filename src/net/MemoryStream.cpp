// MemoryStream — growable or fixed in-memory byte stream.
#include "net/MemoryStream.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/LargeBlockCopy.h"

namespace KSFramework {

// Keeps one read/write position over either a block the stream owns and may replace, or the
// caller's fixed array. growable_, set at construction, decides which storage is used, and
// operations that change the length or hand out the block refuse the fixed kind. Growth swaps in a
// larger block through reallocate, so a pointer from Data does not survive a write that grows the
// stream. Apart from IsOpen and Close, the public methods throw once the stream is closed.
MemoryStream::MemoryStream() : growable_(true) {}

MemoryStream::MemoryStream(std::span<std::uint8_t> fixed) : fixed_(fixed), growable_(false) {}

void MemoryStream::checkOpen() const {
    if (!open_) throw std::logic_error("MemoryStream: the stream is closed");
}

std::size_t MemoryStream::size() const { return growable_ ? length_ : fixed_.size(); }

namespace {

// Copies into a block of `capacity` bytes: one larger than the caches keep
// (a large frame being assembled) with the copy made for those.
void copyInto(std::uint8_t* to, std::size_t capacity, const std::uint8_t* from, std::size_t count) {
    // The size of the block decides, not that of the copy: a few bytes written into a large block
    // still take this path.
    if (capacity >= base::kLargeBlockBytes)
        base::copyIntoLargeBlock(to, from, count);
    else
        std::memcpy(to, from, count);
}

}  // namespace

void MemoryStream::reallocate(std::size_t capacity) {
    std::shared_ptr<std::uint8_t[]> bytes = std::make_shared_for_overwrite<std::uint8_t[]>(capacity);
    // An empty stream may have no block yet, so there may be no source to copy from.
    if (length_ != 0) copyInto(bytes.get(), capacity, owned_.get(), length_);
    owned_ = std::move(bytes);
    capacity_ = capacity;
}

void MemoryStream::grow(std::size_t capacity) {
    // Doubles unless more is needed: from 100 bytes, a need of 101 gives 200 and a need of 500
    // gives 500. Where doubling would overflow, the exact request is used.
    if (capacity > capacity_) reallocate(std::max(capacity, capacity_ > SIZE_MAX / 2 ? capacity : 2 * capacity_));
}

void MemoryStream::resize(std::size_t length) {
    if (length > length_) {
        grow(length);
        // Needed even when the block has room: after a cut the old bytes still lie beyond length_,
        // and new blocks are not zeroed.
        std::memset(owned_.get() + length_, 0, length - length_);
    }
    length_ = length;
}

std::int64_t MemoryStream::Length() const {
    checkOpen();
    return static_cast<std::int64_t>(size());
}

std::int64_t MemoryStream::Position() const {
    checkOpen();
    return static_cast<std::int64_t>(position_);
}

void MemoryStream::SetPosition(std::int64_t position) {
    checkOpen();
    if (position < 0) throw std::invalid_argument("MemoryStream: negative position " + std::to_string(position));
    position_ = static_cast<std::size_t>(position);
}

std::int64_t MemoryStream::Seek(std::int64_t offset, SeekOrigin origin) {
    checkOpen();
    std::int64_t base = 0;
    switch (origin) {
    case SeekOrigin::Begin: base = 0; break;
    case SeekOrigin::Current: base = static_cast<std::int64_t>(position_); break;
    case SeekOrigin::End: base = static_cast<std::int64_t>(size()); break;
    default: throw std::invalid_argument("MemoryStream: unknown seek origin");
    }
    // The upper bound is tested by subtraction because the sum itself could overflow. From
    // position 10, an offset of -10 gives 0 and -11 throws.
    if ((offset < 0 && base + offset < 0) || (offset > 0 && base > INT64_MAX - offset))
        throw std::invalid_argument("MemoryStream: seek out of range");
    SetPosition(base + offset);
    return static_cast<std::int64_t>(position_);
}

void MemoryStream::SetLength(std::int64_t length) {
    checkOpen();
    if (!growable_) throw std::logic_error("MemoryStream: the length of a stream over a fixed array cannot change");
    if (length < 0) throw std::invalid_argument("MemoryStream: negative length " + std::to_string(length));
    // Cutting 10 bytes to 4 with the position at 8 leaves it past the end; a later write there
    // zeroes bytes 4 to 7 first.
    resize(static_cast<std::size_t>(length));
}

void MemoryStream::Reserve(std::size_t capacity) {
    checkOpen();
    if (!growable_) throw std::logic_error("MemoryStream: a stream over a fixed array cannot grow");
    if (capacity > capacity_) reallocate(capacity);
}

void MemoryStream::Write(const std::uint8_t* data, std::size_t count) {
    checkOpen();
    // Returns before any gap is filled, so an empty write past the end leaves the length as it
    // was.
    if (count == 0) return;
    // Without this, the sum could wrap to a small end and pass the checks below.
    if (count > SIZE_MAX - position_) throw std::length_error("MemoryStream: write too large");
    const std::size_t end = position_ + count;
    if (!growable_) {
        if (end > fixed_.size())
            throw std::out_of_range("MemoryStream: writing " + std::to_string(count) + " bytes at " +
                                    std::to_string(position_) + " passes the end of a fixed array of " +
                                    std::to_string(fixed_.size()) + " bytes");
        std::memcpy(fixed_.data() + position_, data, count);
    } else {
        // A write past the end first fills the gap with zeros; room grows
        // geometrically, so appending (frames, receive buffers) copies each
        // byte once in the long run.
        if (end > length_) {
            if (position_ > length_) resize(position_);
            grow(end);
            // Set after grow, because reallocate copies length_ bytes out of the old block, which
            // may be smaller than the new length.
            length_ = end;
        }
        copyInto(owned_.get() + position_, capacity_, data, count);
    }
    position_ = end;
}

std::size_t MemoryStream::Read(std::uint8_t* out, std::size_t count) {
    checkOpen();
    const std::size_t length = size();
    // Keeps the subtraction below from wrapping when the position lies past the end.
    if (position_ >= length) return 0;
    const std::size_t n = std::min(count, length - position_);
    if (n > 0) std::memcpy(out, Data() + position_, n);
    position_ += n;
    return n;
}

const std::uint8_t* MemoryStream::Data() const {
    checkOpen();
    return growable_ ? owned_.get() : fixed_.data();
}

std::uint8_t* MemoryStream::Data() {
    checkOpen();
    return growable_ ? owned_.get() : fixed_.data();
}

base::Bytes MemoryStream::ToArray() const {
    const std::uint8_t* data = Data();
    return base::Bytes(data, data + size());
}

engine::SharedBytes MemoryStream::TakeBytes() {
    checkOpen();
    if (!growable_) throw std::logic_error("MemoryStream: the bytes of a stream over a fixed array stay the caller's");
    engine::SharedBytes taken(std::move(owned_), length_);
    length_ = 0;
    // With no capacity left, the next write allocates a new block instead of writing into the one
    // handed out.
    capacity_ = 0;
    position_ = 0;
    return taken;
}

void MemoryStream::Close() {
    // The open state is not checked, so a repeated Close just clears the fields again.
    open_ = false;
    owned_.reset();
    length_ = 0;
    capacity_ = 0;
    fixed_ = {};
    position_ = 0;
}

}  // namespace KSFramework
