#pragma once
// AESEncryptor: the block cipher of the game's data files, AES-128 in ECB
// mode with the key derived from the build's constant (key byte i is
// constant byte i XOR i). The two key schedules are built once, on first
// use. Only whole 16-byte blocks are processed; a tail shorter than a block
// is left as it is.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zavro {

class AESEncryptor {
public:
    static constexpr std::size_t kBlockSize = 16;

    static AESEncryptor& sharedInstance();
    ~AESEncryptor();

    // The 16 key bytes (dataKey()).
    const unsigned char* key() const { return key_; }

    // Decrypts the blocks starting at 0, 16, ... below len into out at the
    // same offsets; in and out may be the same buffer.
    void AESDecrypt(const unsigned char* in, std::size_t len, unsigned char* out) const;
    void AESEncrypt(const unsigned char* in, std::size_t len, unsigned char* out) const;

    // The whole blocks of the file at a full path, decrypted in place; the
    // 1 to 15 bytes of a trailing partial block are dropped. Nothing when the
    // file cannot be read.
    std::optional<std::vector<unsigned char>> getAESFileData(const std::string& path) const;

    // The file format: the text, zero bytes up to the next multiple of 16,
    // encrypted block by block.
    std::vector<unsigned char> encryptText(const std::string& text) const;
    // The text of decrypted data: up to the first zero byte.
    static std::string textOf(const std::vector<unsigned char>& plain);

private:
    AESEncryptor();
    struct Contexts;

    unsigned char key_[16];
    std::unique_ptr<Contexts> contexts_;
};

}  // namespace zavro
