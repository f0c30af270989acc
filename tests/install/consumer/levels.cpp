// Prints the library's version and the number of levels in the catalogue of
// the asset folder named on the command line.
#include <iostream>

#include "config/Version.h"
#include "data/DataFile.h"
#include "engine/files/FileUtils.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    stage::FileUtils::setAssetRoot(argv[1]);
    auto catalogue = zavro::readDataDocument("xml_data/LevelProperty.xml.en");
    int levels = 0;
    zavro::forEachRecord(catalogue.get(), [&levels](const tinyxml2::XMLElement*) { ++levels; });
    std::cout << zavro::kVersion << " " << levels << "\n";
    return 0;
}
