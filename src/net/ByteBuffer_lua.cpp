// ByteBuffer_lua — the byte buffer's script names, and its stream's position.
#include "net/ByteBuffer.h"

#include <memory>
#include <utility>

#include "platform/lua/Class.h"
#include "platform/lua/Enum.h"

namespace KSFramework {
namespace {

// A buffer over bytes a script handed in.  A Lua string cannot be written
// to, so the buffer works in a copy of it, of the same fixed length, that
// lives exactly as long as the buffer.
struct OwnedBytesBuffer {
    // `bytes` must stay declared before `buffer`: members are built in declaration order, and the
    // span needs the finished array. On destruction the order reverses, so the buffer goes before
    // the bytes it works in.
    explicit OwnedBytesBuffer(base::Bytes data) : bytes(std::move(data)), buffer(std::span(bytes)) {}
    // A copied buffer would share the original's stream, which points into the original's `bytes`
    // and not into the copy's.
    OwnedBytesBuffer(const OwnedBytesBuffer&) = delete;
    OwnedBytesBuffer& operator=(const OwnedBytesBuffer&) = delete;
    base::Bytes bytes;
    ByteBuffer buffer;
};

lua::Owned<ByteBuffer> overBytes(base::Bytes data) {
    auto owner = std::make_shared<OwnedBytesBuffer>(std::move(data));
    // Taken before `owner` is moved from in the next statement.
    ByteBuffer* buffer = &owner->buffer;
    // The aliasing constructor yields a pointer to the inner buffer that shares ownership of the
    // whole OwnedBytesBuffer, so the bytes stay alive while a script holds the buffer.
    return {std::shared_ptr<ByteBuffer>(std::move(owner), buffer)};
}

// These adapters take the byte block as base::Bytes, where the members take a span, and give the
// two ReadBytes overloads separate names, so that the registration below needs no casts.
void writeRawBytes(ByteBuffer& self, const base::Bytes& bytes) { self.WriteRawBytes(bytes); }
void writeBytes(ByteBuffer& self, const base::Bytes& bytes) { self.WriteBytes(bytes); }
base::Bytes readAllBytes(ByteBuffer& self) { return self.ReadBytes(); }
base::Bytes readSomeBytes(ByteBuffer& self, std::int32_t len) { return self.ReadBytes(len); }

// Up to `count` bytes from the stream's position; fewer at its end.
base::Bytes readFromStream(ByteStream& stream, std::size_t count) {
    base::Bytes bytes(count);
    // Cuts the block to what Read delivered: asking for 10 bytes with 4 left returns 4, without
    // zero padding.
    bytes.resize(stream.Read(bytes.data(), count));
    return bytes;
}

void writeToStream(ByteStream& stream, const base::Bytes& bytes) { stream.Write(bytes.data(), bytes.size()); }

}  // namespace

void ByteBuffer::RegisterGlue(lua::Env& env) {
    // ReadBytes is registered twice: without an argument it reads a length field first, with one
    // it takes that many bytes. The stream, writer and reader fields are empty after Close.
    lua::Class<ByteBuffer>(env, "KSFramework.ByteBuffer")
        .constructor<>()
        .constructor(&overBytes)
        .staticMethod("Create", &ByteBuffer::Create)
        .method("Close", &ByteBuffer::Close)
        .method("Flush", &ByteBuffer::Flush)
        .method("ToBytes", &ByteBuffer::ToBytes)
        .method("WriteByte", &ByteBuffer::WriteByte)
        .method("WriteInt", &ByteBuffer::WriteInt)
        .method("WriteUInt", &ByteBuffer::WriteUInt)
        .method("WriteShort", &ByteBuffer::WriteShort)
        .method("WriteUShort", &ByteBuffer::WriteUShort)
        .method("WriteLong", &ByteBuffer::WriteLong)
        .method("WriteFloat", &ByteBuffer::WriteFloat)
        .method("WriteDouble", &ByteBuffer::WriteDouble)
        .method("WriteString", &ByteBuffer::WriteString)
        .method("WriteRawBytes", &writeRawBytes)
        .method("WriteBytes", &writeBytes)
        .method("ReadByte", &ByteBuffer::ReadByte)
        .method("ReadInt32", &ByteBuffer::ReadInt32)
        .method("ReadShort", &ByteBuffer::ReadShort)
        .method("ReadUShort", &ByteBuffer::ReadUShort)
        .method("ReadLong", &ByteBuffer::ReadLong)
        .method("ReadFloat", &ByteBuffer::ReadFloat)
        .method("ReadDouble", &ByteBuffer::ReadDouble)
        .method("ReadString", &ByteBuffer::ReadString)
        .method("ReadBytes", &readAllBytes)
        .method("ReadBytes", &readSomeBytes)
        .field("stream", &ByteBuffer::stream)
        .field("writer", &ByteBuffer::writer)
        .field("reader", &ByteBuffer::reader);

    lua::Class<ByteStream>(env, "KSFramework.ByteStream")
        .method("Read", &readFromStream)
        .method("Write", &writeToStream);
    // The script's ReadBytes is ReadUpTo, so a short stream gives a short result here and no
    // EndOfStreamError. Closing this reader leaves the ByteBuffer's writer usable, but the
    // buffer's own reads then throw.
    lua::Class<BinaryReader>(env, "KSFramework.BinaryReader")
        .method("ReadBytes", [](BinaryReader& reader, std::size_t count) { return reader.ReadUpTo(count); })
        .method("Close", &BinaryReader::Close);
    lua::Class<BinaryWriter>(env, "KSFramework.BinaryWriter")
        .method("Write", [](BinaryWriter& writer, const base::Bytes& bytes) { writer.Write(bytes.data(), bytes.size()); })
        .method("Flush", &BinaryWriter::Flush)
        .method("Close", &BinaryWriter::Close);
    // Code that appends and then parses moves the shared position itself.
    lua::Class<MemoryStream>(env, "KSFramework.MemoryStream")
        .base<ByteStream>()
        .property("Length", &MemoryStream::Length)
        .property("Position", &MemoryStream::Position, &MemoryStream::SetPosition)
        .method("Seek", &MemoryStream::Seek);
    // The origins that a script passes to the stream's Seek.
    lua::Enum<SeekOrigin>(env, "KSFramework.SeekOrigin")
        .value("Begin", SeekOrigin::Begin)
        .value("Current", SeekOrigin::Current)
        .value("End", SeekOrigin::End);
}

}  // namespace KSFramework
