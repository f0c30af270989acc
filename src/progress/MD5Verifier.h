#pragma once
// MD5Verifier: the digest that guards stored values against hand editing.
// A protected text is D + value, where D is the first 4 characters of the
// lower-case hex MD5 of the value's bytes followed by the salt. The shared
// verifier is salted with the 16 bytes of the data files' key. The digest
// covers the value only, not its key: a value copied under another key
// still verifies.
#include <cstddef>
#include <string>
#include <utility>

namespace zavro {

class MD5Verifier {
public:
    static constexpr std::size_t kDigestLength = 4;

    static MD5Verifier& sharedInstance();
    explicit MD5Verifier(std::string salt) : salt_(std::move(salt)) {}

    // D of the value.
    std::string digest(const std::string& value) const;
    // D + value.
    std::string encrypt(const std::string& value) const;
    // True, with `value` set to the text after D, when the stored text starts
    // with the digest of the rest; false with `value` untouched otherwise.
    bool verify(const std::string& stored, std::string& value) const;

private:
    std::string salt_;
};

}  // namespace zavro
