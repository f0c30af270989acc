#pragma once
// Where an installed program keeps its assets: share/zavro beside the bin
// folder it runs from (PREFIX/bin/zavro reads PREFIX/share/zavro), so that
// an installation works wherever its prefix lies, with no variable set.
#include <filesystem>

namespace stage {

// The asset folder that goes with the program at `program`; empty when
// there is no such folder.
std::filesystem::path assetsBesideProgram(const std::filesystem::path& program);

// The same for the running program, found through /proc/self/exe; looked up
// once, empty where the program cannot be found.
const std::filesystem::path& installedAssetFolder();

}  // namespace stage
