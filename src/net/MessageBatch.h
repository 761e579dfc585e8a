// MessageBatch — received messages in order, held compactly: typically the
// messages of one socket read.
//
// A message is a small record.  Its name is one of the batch's names, each
// distinct name of the batch kept once; its payload is a range of one of the
// batch's blocks (the bytes of a read, a frame that waited for several
// reads, a gzip frame's inflated body).  The batch is consumed from the
// front; a consumed record's name and payload stay readable until the batch
// goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Bytes.h"
#include "net/Message.h"

namespace KSFramework {

class MessageBatch {
public:
    struct Record {
        std::size_t offset;
        std::size_t size;
        std::int32_t packetId;
        std::int32_t reqId;
        std::uint32_t name;
        std::uint32_t block;
    };

    // Adds a name or a block for the records to come and returns its index.
    std::uint32_t AddName(std::string name) {
        names_.push_back(std::move(name));
        return static_cast<std::uint32_t>(names_.size() - 1);
    }
    std::uint32_t AddBlock(engine::SharedBytes block) {
        blocks_.push_back(std::move(block));
        return static_cast<std::uint32_t>(blocks_.size() - 1);
    }
    // Room for `count` more records without growing.
    void Reserve(std::size_t count) { records_.reserve(records_.size() + count); }
    // Appends the message named names[name] whose payload is `size` bytes at
    // `offset` of blocks[block]; both were added before.
    void Add(std::int32_t packetId, std::uint32_t name, std::int32_t reqId, std::uint32_t block, std::size_t offset,
             std::size_t size) {
        records_.push_back({offset, size, packetId, reqId, name, block});
        bytes_ += Footprint(records_.back());
    }

    bool Empty() const noexcept { return next_ == records_.size(); }
    // The messages not yet consumed.
    std::size_t Count() const noexcept { return records_.size() - next_; }
    // Their MessageFootprint.
    std::size_t Bytes() const noexcept { return bytes_; }

    // The oldest message not consumed; the batch must not be Empty.
    const Record& Front() const noexcept { return records_[next_]; }
    // Consumes the oldest message.
    void PopFront() noexcept { bytes_ -= Footprint(records_[next_++]); }

    const std::string& Name(std::uint32_t name) const noexcept { return names_[name]; }
    const std::string& Name(const Record& record) const noexcept { return names_[record.name]; }
    std::string_view Data(const Record& record) const noexcept {
        return {reinterpret_cast<const char*>(blocks_[record.block].data()) + record.offset, record.size};
    }
    std::size_t Footprint(const Record& record) const noexcept {
        return MessageFootprint::of(names_[record.name].size(), record.size);
    }
    // The record as a Message of its own, its payload sharing the block.
    Message ToMessage(const Record& record) const {
        return Message(record.packetId, names_[record.name], record.reqId,
                       blocks_[record.block].slice(record.offset, record.size));
    }

    // Drops everything, keeping the capacity.
    void Clear() noexcept {
        records_.clear();
        names_.clear();
        blocks_.clear();
        next_ = 0;
        bytes_ = 0;
    }

private:
    std::vector<Record> records_;
    std::vector<std::string> names_;
    std::vector<engine::SharedBytes> blocks_;
    std::size_t next_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace KSFramework
