// ByteBuffer — big-endian primitives over a shared stream, writer and reader.
#include "net/ByteBuffer.h"

#include <limits>
#include <stdexcept>

#include "base/BigEndian.h"
#include "base/Utf8.h"

namespace KSFramework {

// Turns numbers, strings and byte arrays into big-endian bytes and back over one MemoryStream.
// Writes go through out() and reads through in(), and both advance the stream's single position.
// The stream is declared, and so built, before the writer and the reader, which each take a copy
// of its pointer. Close drops all three, after which out() and in() throw std::logic_error.
ByteBuffer::ByteBuffer()
    : stream(std::make_shared<MemoryStream>()),
      writer(std::make_shared<BinaryWriter>(stream)),
      reader(std::make_shared<BinaryReader>(stream)) {}

ByteBuffer::ByteBuffer(std::span<std::uint8_t> data)
    : stream(std::make_shared<MemoryStream>(data)),
      writer(std::make_shared<BinaryWriter>(stream)),
      reader(std::make_shared<BinaryReader>(stream)) {}

std::shared_ptr<ByteBuffer> ByteBuffer::Create() { return std::make_shared<ByteBuffer>(); }

// Each part is closed as well as dropped, because others may hold copies of these public pointers.
// The null checks make a second Close do nothing.
void ByteBuffer::Close() {
    if (writer) writer->Close();
    if (reader) reader->Close();
    if (stream) stream->Close();
    writer.reset();
    reader.reset();
    stream.reset();
}

BinaryWriter& ByteBuffer::out() {
    if (!writer) throw std::logic_error("ByteBuffer: the buffer is closed");
    return *writer;
}

BinaryReader& ByteBuffer::in() {
    if (!reader) throw std::logic_error("ByteBuffer: the buffer is closed");
    return *reader;
}

void ByteBuffer::Flush() { out().Flush(); }

base::Bytes ByteBuffer::ToBytes() {
    Flush();
    // Flush has already thrown if the writer is gone; this covers a public `stream` pointer that
    // was reset on its own.
    if (!stream) throw std::logic_error("ByteBuffer: the buffer is closed");
    return stream->ToArray();
}

// T alone fixes the width on the wire, so the parameter type of each Write method is part of the
// format: an int32 of 258 goes out as 00 00 01 02, an int16 of 258 as 01 02.
template <class T>
void ByteBuffer::writeBig(T v) {
    std::uint8_t big[sizeof(T)];
    base::storeBigEndian(v, big);
    out().Write(big, sizeof big);
}

template <class T>
T ByteBuffer::readBig() {
    std::uint8_t big[sizeof(T)];
    in().ReadExactly(big, sizeof big);
    return base::loadBigEndian<T>(big);
}

void ByteBuffer::WriteByte(std::uint8_t v) { writeBig(v); }
void ByteBuffer::WriteInt(std::int32_t v) { writeBig(v); }
// The cast keeps the bits, so the bytes equal those of WriteInt: -1 becomes FF FF FF FF.
void ByteBuffer::WriteUInt(std::int32_t v) { writeBig(static_cast<std::uint32_t>(v)); }
void ByteBuffer::WriteShort(std::int16_t v) { writeBig(v); }
void ByteBuffer::WriteUShort(std::uint16_t v) { writeBig(v); }
void ByteBuffer::WriteLong(std::int64_t v) { writeBig(v); }
void ByteBuffer::WriteFloat(float v) { writeBig(v); }
void ByteBuffer::WriteDouble(double v) { writeBig(v); }

void ByteBuffer::WriteString(std::string_view v) {
    // Checked before the cast below, which would cut a size of 65536 down to a count of 0.
    if (v.size() > MaxStringBytes)
        throw std::length_error("ByteBuffer: a string of " + std::to_string(v.size()) +
                                " UTF-8 bytes does not fit its 16-bit count");
    WriteUShort(static_cast<std::uint16_t>(v.size()));
    out().Write(reinterpret_cast<const std::uint8_t*>(v.data()), v.size());
}

void ByteBuffer::WriteRawBytes(std::span<const std::uint8_t> v) { out().Write(v.data(), v.size()); }

void ByteBuffer::WriteBytes(std::span<const std::uint8_t> v) {
    if (v.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("ByteBuffer: a byte array of " + std::to_string(v.size()) +
                                " bytes does not fit its 32-bit length");
    WriteUInt(static_cast<std::int32_t>(v.size()));
    WriteRawBytes(v);
}

std::uint8_t ByteBuffer::ReadByte() { return readBig<std::uint8_t>(); }
std::int32_t ByteBuffer::ReadInt32() { return readBig<std::int32_t>(); }
std::int16_t ByteBuffer::ReadShort() { return readBig<std::int16_t>(); }
std::uint16_t ByteBuffer::ReadUShort() { return readBig<std::uint16_t>(); }
std::int64_t ByteBuffer::ReadLong() { return readBig<std::int64_t>(); }
float ByteBuffer::ReadFloat() { return readBig<float>(); }
double ByteBuffer::ReadDouble() { return readBig<double>(); }

std::string ByteBuffer::ReadString() {
    const std::uint16_t count = ReadUShort();
    // Only the count is read strictly: a count of 5 with 3 bytes left decodes those 3 without an
    // error.
    return DecodeUtf8(in().ReadUpTo(count));
}

// A length field with its top bit set reads as negative and throws, with its four bytes already
// consumed.
base::Bytes ByteBuffer::ReadBytes() { return ReadBytes(ReadInt32()); }

base::Bytes ByteBuffer::ReadBytes(std::int32_t len) {
    if (len < 0) throw std::invalid_argument("ByteBuffer: negative byte count " + std::to_string(len));
    return in().ReadUpTo(static_cast<std::size_t>(len));
}

std::string ByteBuffer::DecodeUtf8(std::span<const std::uint8_t> bytes) {
    return base::Utf8::lenient(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace KSFramework
