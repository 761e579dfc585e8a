// SharedBytes — a read-only range of a shared byte block.  Assets that are
// plain bytes (texts, videos, UI packages) keep a range of their bundle's
// data instead of a copy, so loading them costs no copying; received
// messages keep a range of the block their read was copied into.  The block
// lives as long as anything still holds a range of it.
#pragma once

#include "base/Bytes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>

namespace engine {

class SharedBytes {
public:
    SharedBytes() = default;
    // The whole of `bytes`, moved into a new shared block.
    explicit SharedBytes(base::Bytes bytes) {
        auto block = std::make_shared<const base::Bytes>(std::move(bytes));
        size_ = block->size();
        data_ = std::shared_ptr<const std::uint8_t>(block, block->data());
    }
    // `size` bytes at `offset` of `block`; throws std::out_of_range past its end.
    SharedBytes(std::shared_ptr<const base::Bytes> block, std::size_t offset, std::size_t size) : size_(size) {
        if (!block ? (offset != 0 || size != 0) : (offset > block->size() || size > block->size() - offset))
            throw std::out_of_range("a shared byte range lies past the end of its block");
        if (block) {
            const std::uint8_t* first = block->data() + offset;
            data_ = std::shared_ptr<const std::uint8_t>(std::move(block), first);
        }
    }
    // The `size` bytes of `block`, an array of at least that many.
    SharedBytes(std::shared_ptr<const std::uint8_t[]> block, std::size_t size)
        : data_(block, block.get()), size_(block ? size : 0) {}

    // A new block holding a copy of `bytes`.
    static SharedBytes copyOf(std::span<const std::uint8_t> bytes);

    std::span<const std::uint8_t> span() const noexcept { return {data_.get(), size_}; }
    std::string_view text() const noexcept { return {reinterpret_cast<const char*>(data_.get()), size_}; }
    // The bytes from `offset` on, sharing the same block; throws
    // std::out_of_range past the end.
    SharedBytes slice(std::size_t offset) const {
        if (offset > size_) throw std::out_of_range("a shared byte range is sliced past its end");
        return slice(offset, size_ - offset);
    }
    // `size` bytes from `offset` on, sharing the same block; throws
    // std::out_of_range past the end.
    SharedBytes slice(std::size_t offset, std::size_t size) const {
        if (offset > size_ || size > size_ - offset)
            throw std::out_of_range("a shared byte range is sliced past its end");
        SharedBytes part;
        if (size != 0) part.data_ = std::shared_ptr<const std::uint8_t>(data_, data_.get() + offset);
        part.size_ = size;
        return part;
    }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const std::uint8_t* data() const noexcept { return data_.get(); }
    const std::uint8_t* begin() const noexcept { return data(); }
    const std::uint8_t* end() const noexcept { return data() + size_; }

    // Equal contents.
    friend bool operator==(const SharedBytes& a, std::span<const std::uint8_t> b) noexcept {
        return std::ranges::equal(a.span(), b);
    }

private:
    // The range's first byte, owning (a share of) its block.
    std::shared_ptr<const std::uint8_t> data_;
    std::size_t size_ = 0;
};

}  // namespace engine
