#pragma once
// PictureCache: what the engine knows of picture files, without a window.
// A picture is named relative to the asset root (or absolutely) and read
// through FileUtils; its size comes from the file's header, its pixels are
// decoded only when asked for (a drawing backend). Results are cached by
// full path, failures too. A name that cannot be read or decoded is noted in
// the process-wide record of missing pictures, which tools report. Safe to
// use from any thread.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace stage {

struct PictureInfo {
    bool found = false;  // false: missing, unreadable or not a picture
    int width = 0;
    int height = 0;
};

// Decoded pixels: width * height RGBA quadruples, rows from the top.
struct PicturePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // A picture of some pixels whose data holds exactly four bytes for each.
    bool wellFormed() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<std::size_t>(width) * height * 4;
    }
};

class PictureCache {
public:
    static PictureCache& getInstance();

    PictureInfo info(const std::string& name);
    // Null when the picture is missing or cannot be decoded.
    std::shared_ptr<const PicturePixels> pixels(const std::string& name);

    // The names of missing pictures asked for since the last clear, sorted.
    std::vector<std::string> missingPictures() const;
    void clearMissingPictures();
    // Forgets every cached result and the missing record.
    void purge();

private:
    PictureCache() = default;

    mutable std::mutex mutex_;
    std::map<std::string, PictureInfo> infos_;
    std::map<std::string, std::shared_ptr<const PicturePixels>> pixels_;
    std::set<std::string> missing_;
};

}  // namespace stage
