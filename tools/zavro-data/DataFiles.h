#pragma once
// The kinds of data file the tool reads, and what can be wrong with a file
// before any reader looks at its records. FILE arguments are paths of this
// machine (relative to the working directory), never names below the asset
// root, so they are made absolute before a game reader sees them.
#include <optional>
#include <string>

#include "Arguments.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace zavro::tool {

enum class DataKind { strings, levels, items, story, bullets, shapes, layout };

std::optional<DataKind> parseDataKind(const std::string& name);
// The list of kind names, for messages.
const char* dataKindNames();

std::string absoluteName(const std::string& path);

// The asset root becomes the folder --assets names, when it names one;
// without --assets it stays the game's. Why it cannot, when the folder is
// not there.
std::optional<std::string> useAssetsOption(const Arguments& args);

// Why no reader gets anything from the file (it cannot be read, or it is
// not XML once decrypted); nothing when it reads.
std::optional<std::string> unreadable(const std::string& path);
// Why a read document holds nothing (without the file's name); `name`
// says whether it was decrypted.
std::optional<std::string> documentFault(const tinyxml2::XMLDocument& document, const std::string& name);
// An encrypted file that is not a whole number of blocks is damaged even
// though its whole blocks may still read.
std::optional<std::string> partialBlock(const std::string& path);
// The same without the file's name.
std::optional<std::string> partialBlockFault(const std::string& path);

}  // namespace zavro::tool
