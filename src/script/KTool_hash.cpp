// KTool — MD5 digests of streams, files and UTF-16 text.
#include "script/KTool.h"

#include "net/MemoryStream.h"
#include "script/Utf8.h"

#include <openssl/evp.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace Base {
namespace {

std::string upperHex(const std::uint8_t* bytes, std::size_t count) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 0x0F];
    }
    return text;
}

class Md5 {
public:
    Md5() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr) != 1)
            throw std::runtime_error("MD5 is not available");
    }
    void update(const void* data, std::size_t size) {
        if (EVP_DigestUpdate(context_.get(), data, size) != 1) throw std::runtime_error("MD5 update failed");
    }
    base::Bytes finish() {
        base::Bytes digest(16);
        unsigned int length = 0;
        if (EVP_DigestFinal_ex(context_.get(), digest.data(), &length) != 1 || length != digest.size())
            throw std::runtime_error("MD5 final failed");
        return digest;
    }
    std::string finishHex() {
        const base::Bytes digest = finish();
        return upperHex(digest.data(), digest.size());
    }

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

// Reads `stream` to its end; `what` names it in the error of a failed read.
std::string md5OfStream(std::istream& stream, const std::string& what) {
    Md5 md5;
    std::array<char, 64 * 1024> buffer;
    while (stream) {
        stream.read(buffer.data(), buffer.size());
        md5.update(buffer.data(), static_cast<std::size_t>(stream.gcount()));
    }
    if (stream.bad()) throw std::runtime_error("MD5_Stream: " + what + " could not be read");
    return md5.finishHex();
}

}  // namespace

std::string KTool::MD5_Stream(std::istream& stream) { return md5OfStream(stream, "the stream"); }

std::string KTool::MD5_Stream(KSFramework::MemoryStream& stream) {
    Md5 md5;
    std::array<std::uint8_t, 64 * 1024> buffer;
    while (const std::size_t count = stream.Read(buffer.data(), buffer.size())) md5.update(buffer.data(), count);
    return md5.finishHex();
}

std::string KTool::MD5_File(const std::string& filePath) {
    std::ifstream file(filePath, std::ios::binary);
    if (!file.is_open())
        throw std::runtime_error("MD5_File: cannot open \"" + filePath + "\": " + std::strerror(errno));
    return md5OfStream(file, "\"" + filePath + "\"");
}

base::Bytes KTool::MD5_bytes(const std::string& str) {
    const std::u16string units = Utf8::toUtf16(str);
    base::Bytes littleEndian;
    littleEndian.reserve(units.size() * 2);
    for (char16_t unit : units) {
        littleEndian.push_back(static_cast<std::uint8_t>(unit & 0xFF));
        littleEndian.push_back(static_cast<std::uint8_t>(unit >> 8));
    }
    Md5 md5;
    md5.update(littleEndian.data(), littleEndian.size());
    return md5.finish();
}

std::string KTool::MD5_16bit(const std::string& str) {
    const base::Bytes digest = MD5_bytes(str);
    return upperHex(digest.data() + 4, 8);
}

}  // namespace Base
