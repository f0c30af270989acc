/*
 * Protects stored text with a short salted digest placed in front of it. encrypt and verify both
 * go through digest, so a change to the salt, the order of value and salt, or the digest length
 * makes text stored earlier fail to verify.
 */
#include "progress/MD5Verifier.h"

#include <openssl/evp.h>

#include "data/DataKey.h"

namespace zavro {

MD5Verifier& MD5Verifier::sharedInstance() {
    static MD5Verifier verifier(std::string(dataKey().begin(), dataKey().end()));
    return verifier;
}

std::string MD5Verifier::digest(const std::string& value) const {
    const std::string salted = value + salt_;
    unsigned char md[EVP_MAX_MD_SIZE];
    // Without a digest nothing verifies, which reads every value as its default.
    if (EVP_Digest(salted.data(), salted.size(), md, nullptr, EVP_md5(), nullptr) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    // Each byte gives two hex digits, high half first, so 4 characters need 2 bytes: 0x5a 0x03
    // becomes "5a03".
    for (std::size_t i = 0; i < kDigestLength / 2; ++i) {
        hex += kHex[md[i] >> 4];
        hex += kHex[md[i] & 0xf];
    }
    return hex;
}

std::string MD5Verifier::encrypt(const std::string& value) const { return digest(value) + value; }

bool MD5Verifier::verify(const std::string& stored, std::string& value) const {
    // Text of exactly 4 characters passes this check and is then tested as the digest of an empty
    // value.
    if (stored.size() < kDigestLength) return false;
    std::string rest = stored.substr(kDigestLength);
    if (stored.compare(0, kDigestLength, digest(rest)) != 0) return false;
    value = std::move(rest);
    return true;
}

}  // namespace zavro
