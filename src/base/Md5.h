// Md5 — MD5 digests over libcrypto, fed in pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <openssl/evp.h>

#include "base/Bytes.h"

namespace base {

class Md5 {
public:
    Md5();
    void update(const void* data, std::size_t size);
    // The 16-byte digest; the digest is finished and takes no more input.
    Bytes finish();

private:
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context_;
};

// Bytes as hexadecimal digits, two per byte.
enum class HexCase { Lower, Upper };
std::string hexText(const std::uint8_t* bytes, std::size_t count, HexCase letters);

// The digest of `text` as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view text);

}  // namespace base
