#pragma once
// Data files as the game ships them: encrypted with the build's key.
#include <string>
#include <utility>
#include <vector>

#include "data/AESEncryptor.h"
#include "support/TempDir.h"

namespace zavro::test {

inline std::string encrypted(const std::string& text) {
    std::vector<unsigned char> bytes = AESEncryptor::sharedInstance().encryptText(text);
    return std::string(bytes.begin(), bytes.end());
}

// Writes `text` encrypted to `name` in `dir` and returns its full name.
inline std::string writeEncrypted(const TempDir& dir, const std::string& name, const std::string& text) {
    return dir.write(name, encrypted(text));
}

// Contents of a data file that a reader cannot use, each with its label;
// validXml is a document the reader would accept.
inline std::vector<std::pair<std::string, std::string>> unusableDataFiles(const std::string& validXml) {
    return {
        {"empty file", ""},
        {"less than a block", "\x13\x37garbage"},
        {"plain text, so decrypted with the wrong key", validXml},
        {"cut in the middle", encrypted(validXml.substr(0, validXml.size() / 2))},
        {"not xml", encrypted("<<not xml>> & ;")},
    };
}

}  // namespace zavro::test
