// encrypt and decrypt: the file format of the game's data files, made with
// the game's own cipher so the key always matches the build.
#include <string>
#include <vector>

#include "Commands.h"
#include "FileIO.h"
#include "Usage.h"
#include "data/AESEncryptor.h"

namespace zavro::tool {

namespace {

std::string asText(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

int writeOutput(const std::string& path, const std::string& data) {
    FileResult written = writeWholeFile(path, data);
    return written.ok() ? kExitOk : inputError("cannot write " + written.error);
}

}  // namespace

int runEncrypt(const Arguments& args) {
    if (auto bad = checkShape(args, 3, {}, "encrypt IN OUT")) return *bad;
    FileResult in = readWholeFile(args.words[1]);
    if (!in.ok()) return inputError("cannot read " + in.error);
    // The reader stops at the first zero byte, so such a text would not
    // come back whole.
    if (in.data.find('\0') != std::string::npos) {
        return inputError(args.words[1] + ": holds a zero byte; not a text file");
    }
    return writeOutput(args.words[2], asText(AESEncryptor::sharedInstance().encryptText(in.data)));
}

int runDecrypt(const Arguments& args) {
    if (auto bad = checkShape(args, 3, {}, "decrypt IN OUT")) return *bad;
    FileResult in = readWholeFile(args.words[1]);
    if (!in.ok()) return inputError("cannot read " + in.error);
    if (in.data.size() % AESEncryptor::kBlockSize != 0) {
        return inputError(args.words[1] + ": " + std::to_string(in.data.size()) +
                          " bytes, not a whole number of 16-byte blocks; not a data file");
    }
    std::vector<unsigned char> plain(in.data.begin(), in.data.end());
    AESEncryptor::sharedInstance().AESDecrypt(plain.data(), plain.size(), plain.data());
    return writeOutput(args.words[2], AESEncryptor::textOf(plain));
}

}  // namespace zavro::tool
