/*
 * Turns a data file name into a parsed XML document, with the name's ending deciding whether the
 * bytes are decrypted first.
 */
#include "data/DataFile.h"

#include <cstring>

#include "data/AESEncryptor.h"
#include "engine/files/FileUtils.h"

namespace zavro {

// The size test comes first because size() - 3 would wrap around for a shorter name.
bool isEncryptedDataName(const std::string& name) {
    return name.size() >= 3 && name.compare(name.size() - 3, 3, ".en") == 0;
}

std::unique_ptr<tinyxml2::XMLDocument> readDataDocument(const std::string& name) {
    std::string path = stage::FileUtils::fullPathForFilename(name);
    if (!stage::FileUtils::isFileExist(path)) return nullptr;
    auto document = std::make_unique<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    std::vector<unsigned char> data = isEncryptedDataName(name)
                                          ? AESEncryptor::sharedInstance().getAESFileData(path).value_or(
                                                std::vector<unsigned char>{})
                                          : stage::FileUtils::getData(path);
    const char* text = reinterpret_cast<const char*>(data.data());
    // Zero padding after the text would otherwise reach the parser; the bound covers data that
    // holds no zero byte.
    std::size_t length = data.empty() ? 0 : strnlen(text, data.size());
    if (length > 0) document->Parse(text, length);
    return document;
}

}  // namespace zavro
