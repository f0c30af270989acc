#pragma once
// The recipe book: an entry file that may list further recipe files under
// "include" (paths relative to its folder, one level deep). Each file may
// hold "styles" and "components", shared by all files, and "pictures".
// Reading the book reads and checks every picture or, at the first fault,
// only the reason, naming the file and the picture, so a typo never makes
// half an asset tree.
#include <filesystem>
#include <string>
#include <vector>

#include "Model.h"

namespace zavro::art {

struct Book {
    std::vector<Picture> pictures;
    std::string error;  // empty when the whole book reads
};

Book readBook(const std::filesystem::path& entry);

}  // namespace zavro::art
