#pragma once
// FileUtils: the one asset root and whole-file reads below it. The root is
// the one set by setAssetRoot(), else $ZAVRO_ASSETS, else the folder of an
// installed program (PREFIX/share/zavro for PREFIX/bin/PROGRAM), else the
// asset folder of the build. A relative name is joined to the root; an
// absolute name is used as it is. A root given relative to the working
// folder is made absolute there, so a full path is always absolute and
// resolving it again gives it unchanged. Names are handed to the file system
// unchanged, so spaces, parentheses and any other bytes work. A missing or unreadable file reads
// as empty data; nothing throws. Set the root before other threads read.
#include <string>
#include <vector>

namespace stage {

class FileUtils {
public:
    static std::string assetRoot();
    // An empty root goes back to the environment, the installation or the
    // build's folder.
    static void setAssetRoot(const std::string& dir);

    // An empty name stays empty.
    static std::string fullPathForFilename(const std::string& name);
    // True only for a regular file (or a link to one).
    static bool isFileExist(const std::string& name);
    static std::vector<unsigned char> getData(const std::string& name);
    static std::string getString(const std::string& name);
};

}  // namespace stage
