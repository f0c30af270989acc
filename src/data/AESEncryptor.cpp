/*
 * Turns data-file bytes into text and back through two OpenSSL contexts, one per direction, which
 * the constructor keys once and run() reuses. Reading goes through getAESFileData and AESDecrypt,
 * and textOf cuts the padding off again; encryptText pads and hands over to AESEncrypt. The const
 * methods still work on state inside the shared contexts, so calls from several threads need a
 * lock around them.
 */
#include "data/AESEncryptor.h"

#include <openssl/evp.h>

#include <cstring>

#include "data/DataKey.h"
#include "engine/files/FileUtils.h"

namespace zavro {

namespace {

// Releases the context through OpenSSL's own function, which also wipes the key material held in
// it.
struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter>;

// Gives an empty pointer when allocation or keying fails; run() then returns at once and leaves
// the output untouched.
Context makeContext(const unsigned char* key, bool encrypt) {
    Context ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return ctx;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0) != 1) {
        ctx.reset();
        return ctx;
    }
    // With padding on, OpenSSL would hold back the last block when decrypting until a final call,
    // which run() does not make.
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    return ctx;
}

// ECB keeps no state between blocks, so one update over the whole blocks of
// the buffer is the same as one call per block.
void run(EVP_CIPHER_CTX* ctx, const unsigned char* in, std::size_t len, unsigned char* out) {
    // A length of 37 gives 37 - 5 = 32, so two blocks are processed.
    std::size_t whole = len - len % AESEncryptor::kBlockSize;
    if (!ctx || whole == 0) return;
    const std::size_t kChunk = std::size_t(1) << 30;  // EVP takes int lengths
    for (std::size_t done = 0; done < whole; done += kChunk) {
        int n = static_cast<int>(std::min(kChunk, whole - done));
        int written = 0;
        EVP_CipherUpdate(ctx, out + done, &written, in + done, n);
    }
}

}  // namespace

struct AESEncryptor::Contexts {
    Context encrypt;
    Context decrypt;
};

AESEncryptor& AESEncryptor::sharedInstance() {
    static AESEncryptor encryptor;
    return encryptor;
}

AESEncryptor::AESEncryptor() : contexts_(std::make_unique<Contexts>()) {
    // The key must be in place before the contexts are made, since each takes it in at creation.
    std::memcpy(key_, dataKey().data(), sizeof key_);
    contexts_->encrypt = makeContext(key_, true);
    contexts_->decrypt = makeContext(key_, false);
}

// Defined here because unique_ptr needs the complete Contexts type to delete it.
AESEncryptor::~AESEncryptor() = default;

void AESEncryptor::AESDecrypt(const unsigned char* in, std::size_t len, unsigned char* out) const {
    run(contexts_->decrypt.get(), in, len, out);
}

void AESEncryptor::AESEncrypt(const unsigned char* in, std::size_t len, unsigned char* out) const {
    run(contexts_->encrypt.get(), in, len, out);
}

std::optional<std::vector<unsigned char>> AESEncryptor::getAESFileData(const std::string& path) const {
    if (!stage::FileUtils::isFileExist(path)) return std::nullopt;
    std::vector<unsigned char> data = stage::FileUtils::getData(path);
    data.resize(data.size() - data.size() % kBlockSize);  // a partial block is no ciphertext
    AESDecrypt(data.data(), data.size(), data.data());
    return data;
}

std::vector<unsigned char> AESEncryptor::encryptText(const std::string& text) const {
    // Rounds up to whole blocks: 17 characters give 32 / 16 * 16 = 32 bytes, 16 stay 16, and empty
    // text gives no data.
    std::size_t padded = (text.size() + kBlockSize - 1) / kBlockSize * kBlockSize;
    std::vector<unsigned char> data(padded, 0);
    if (!text.empty()) std::memcpy(data.data(), text.data(), text.size());
    AESEncrypt(data.data(), data.size(), data.data());
    return data;
}

std::string AESEncryptor::textOf(const std::vector<unsigned char>& plain) {
    if (plain.empty()) return {};
    const auto* begin = reinterpret_cast<const char*>(plain.data());
    // The bound matters for text that exactly fills its last block, as no zero byte follows it.
    return std::string(begin, strnlen(begin, plain.size()));
}

}  // namespace zavro
