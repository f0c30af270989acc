#pragma once
// Whole-file reads and writes for the tool. A write goes to a temporary
// file beside the target, which is renamed over the target only once it is
// complete, so the target is either the old file or the whole new one.
#include <string>

namespace zavro::tool {

struct FileResult {
    std::string data;   // the bytes read (reads only)
    std::string error;  // empty on success: what went wrong otherwise
    bool ok() const { return error.empty(); }
};

FileResult readWholeFile(const std::string& path);
FileResult writeWholeFile(const std::string& path, const std::string& data);

}  // namespace zavro::tool
