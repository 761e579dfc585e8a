// Md5 — MD5 digests over libcrypto, fed in pieces.
#include "base/Md5.h"

#include <stdexcept>

namespace base {

// Wraps one libcrypto digest context: the constructor starts it, update feeds it any number of
// pieces, and finish closes it. md5Hex runs that sequence over one text and spells the digest with
// hexText.
Md5::Md5() : context_(EVP_MD_CTX_new(), &EVP_MD_CTX_free) {
    if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 digest is not available");
}

void Md5::update(const void* data, std::size_t size) {
    if (EVP_DigestUpdate(context_.get(), data, size) != 1) throw std::runtime_error("MD5 digest failed");
}

Bytes Md5::finish() {
    Bytes digest(16);
    unsigned int length = 0;
    // The length check makes sure the whole 16-byte buffer was filled.
    if (EVP_DigestFinal_ex(context_.get(), digest.data(), &length) != 1 || length != digest.size())
        throw std::runtime_error("MD5 digest failed");
    return digest;
}

std::string hexText(const std::uint8_t* bytes, std::size_t count, HexCase letters) {
    const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text(2 * count, '0');
    for (std::size_t i = 0; i < count; ++i) {
        // High half first, so the byte 0x3F becomes "3f" in lower case and leading zeros are kept.
        text[2 * i] = digits[bytes[i] >> 4];
        text[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return text;
}

std::string md5Hex(std::string_view text) {
    Md5 md5;
    md5.update(text.data(), text.size());
    const Bytes digest = md5.finish();
    return hexText(digest.data(), digest.size(), HexCase::Lower);
}

}  // namespace base
