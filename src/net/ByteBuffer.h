// ByteBuffer — writer and reader of big-endian numbers, byte arrays and
// length-prefixed UTF-8 strings; every packet is built and taken apart with it.
//
// `writer` and `reader` work on the one `stream`, so they share its position:
// a write moves where the next read starts and a read moves where the next
// write lands.  Nothing else moves the position; code that appends and then
// parses seeks the stream itself.  A buffer made over a caller's array works
// in that array (not copied, length fixed); an empty one grows.  Not
// thread-safe.  After Close every member fails.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "base/Bytes.h"
#include "net/BinaryReader.h"
#include "net/BinaryWriter.h"
#include "net/MemoryStream.h"

namespace lua {
class Env;
}

namespace KSFramework {

class ByteBuffer {
public:
    // A string's byte count travels in 16 bits.
    static constexpr std::size_t MaxStringBytes = 0xFFFF;

    ByteBuffer();
    explicit ByteBuffer(std::span<std::uint8_t> data);
    static std::shared_ptr<ByteBuffer> Create();

    // Closes the writer, the reader and the stream, then drops all three.
    void Close();
    void Flush();
    // The whole content from offset 0, wherever the position is.
    base::Bytes ToBytes();

    void WriteByte(std::uint8_t v);
    void WriteInt(std::int32_t v);
    void WriteUInt(std::int32_t v);
    void WriteShort(std::int16_t v);
    void WriteUShort(std::uint16_t v);
    void WriteLong(std::int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    // The UTF-8 byte count as WriteUShort, then the bytes.  More than
    // MaxStringBytes fails before anything is written.
    void WriteString(std::string_view v);
    void WriteRawBytes(std::span<const std::uint8_t> v);
    // The length as WriteUInt, then the bytes.
    void WriteBytes(std::span<const std::uint8_t> v);

    // Fixed-width reads fail with EndOfStreamError when the stream is short.
    std::uint8_t ReadByte();
    std::int32_t ReadInt32();
    std::int16_t ReadShort();
    std::uint16_t ReadUShort();
    std::int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    // A ReadUShort count, then that many bytes (fewer if the stream ends) as
    // UTF-8; an invalid sequence becomes U+FFFD.
    std::string ReadString();
    // A ReadInt32 length, then that many bytes (fewer if the stream ends).
    base::Bytes ReadBytes();
    // Up to `len` bytes; a negative `len` fails with std::invalid_argument.
    base::Bytes ReadBytes(std::int32_t len);

    // UTF-8 text of `bytes`, each maximal invalid subsequence replaced by
    // U+FFFD, as ReadString decodes.
    static std::string DecodeUtf8(std::span<const std::uint8_t> bytes);

    // Publishes the class as KSFramework.ByteBuffer, its stream as
    // KSFramework.MemoryStream (over KSFramework.ByteStream: Read, Write)
    // and its reader and writer as KSFramework.BinaryReader (ReadBytes,
    // Close) and KSFramework.BinaryWriter (Write, Flush, Close).
    static void RegisterGlue(lua::Env& env);

    std::shared_ptr<MemoryStream> stream;
    std::shared_ptr<BinaryWriter> writer;
    std::shared_ptr<BinaryReader> reader;

private:
    BinaryWriter& out();
    BinaryReader& in();
    template <class T>
    void writeBig(T v);
    template <class T>
    T readBig();
};

}  // namespace KSFramework
