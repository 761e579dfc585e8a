// PbState — one environment's protocol-buffers types: the descriptor pool that
// pb.load fills and the factory that makes messages of its types.
//
// Lives in a Box that is the upvalue of every "pb" function, so each Lua state
// (and each re-created environment) starts with no types at all.
#pragma once

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace native {

class PbState {
public:
    static constexpr const char* kBoxName = "native.pb.state";

    // Adds every file of a serialized FileDescriptorSet (imports before the
    // files that use them, as protoc writes them).  All or nothing: on any
    // error nothing is added and the exception says why.  A file loaded
    // before is skipped when its bytes are the same, an error otherwise.
    void load(const char* bytes, std::size_t size);

    // The message type of that full name (a leading '.' allowed); throws when
    // no loaded file defines it.
    const google::protobuf::Descriptor& messageType(std::string_view fullName) const;

    // A new, empty message of that type, owned by the caller.
    google::protobuf::Message* newMessage(const google::protobuf::Descriptor& type);

private:
    // Declared before the factory: messages made by the factory refer to the
    // pool's descriptors, so the factory must go first.
    google::protobuf::DescriptorPool pool_;
    google::protobuf::DynamicMessageFactory factory_;
    std::map<std::string, std::string> loadedFiles_;  // file name -> its serialized form
};

}  // namespace native
