// SharedBytes — a read-only range of a shared byte block.  Assets that are
// plain bytes (texts, videos, UI packages) keep a range of their bundle's
// data instead of a copy, so loading them costs no copying; the block lives
// as long as the bundle or any asset that still holds a range of it.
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
    explicit SharedBytes(base::Bytes bytes) : block_(std::make_shared<const base::Bytes>(std::move(bytes))), size_(block_->size()) {}
    // `size` bytes at `offset` of `block`; throws std::out_of_range past its end.
    SharedBytes(std::shared_ptr<const base::Bytes> block, std::size_t offset, std::size_t size)
        : block_(std::move(block)), offset_(offset), size_(size) {
        if (!block_ ? (offset_ != 0 || size_ != 0) : (offset_ > block_->size() || size_ > block_->size() - offset_))
            throw std::out_of_range("a shared byte range lies past the end of its block");
    }

    std::span<const std::uint8_t> span() const noexcept {
        return block_ ? std::span<const std::uint8_t>(block_->data() + offset_, size_) : std::span<const std::uint8_t>();
    }
    std::string_view text() const noexcept {
        const auto bytes = span();
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }
    // The bytes from `offset` on, sharing the same block; throws
    // std::out_of_range past the end.
    SharedBytes slice(std::size_t offset) const {
        if (offset > size_) throw std::out_of_range("a shared byte range is sliced past its end");
        return SharedBytes(block_, offset_ + offset, size_ - offset);
    }
    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const std::uint8_t* data() const noexcept { return span().data(); }
    const std::uint8_t* begin() const noexcept { return data(); }
    const std::uint8_t* end() const noexcept { return data() + size_; }

    // Equal contents.
    friend bool operator==(const SharedBytes& a, std::span<const std::uint8_t> b) noexcept {
        return std::ranges::equal(a.span(), b);
    }

private:
    std::shared_ptr<const base::Bytes> block_;
    std::size_t offset_ = 0;
    std::size_t size_ = 0;
};

}  // namespace engine
