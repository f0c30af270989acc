/*
 * Answers questions about picture files from two separate maps, one for sizes and one for decoded
 * pixels, both keyed by full path and filled on the first request. One mutex guards the maps and
 * the missing record. Since size and pixels are read independently, a picture with a good header
 * but damaged data can have a size and still yield null pixels.
 */
#include "engine/sprites/PictureCache.h"

#include <stb/stb_image.h>

#include <climits>

#include "engine/files/FileUtils.h"

namespace stage {

namespace {

// stb reads lengths as int; anything larger is not a picture of ours.
bool fitsStb(const std::vector<unsigned char>& data) {
    return !data.empty() && data.size() <= static_cast<std::size_t>(INT_MAX);
}

PictureInfo readInfo(const std::string& name) {
    std::vector<unsigned char> data = FileUtils::getData(name);
    PictureInfo info;
    if (!fitsStb(data)) return info;
    int components = 0;
    if (!stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &info.width,
                               &info.height, &components) ||
        info.width <= 0 || info.height <= 0) {
        // stb may already have written to info, so a fresh one is returned instead.
        return {};
    }
    info.found = true;
    return info;
}

std::shared_ptr<const PicturePixels> decode(const std::string& name) {
    std::vector<unsigned char> data = FileUtils::getData(name);
    if (!fitsStb(data)) return nullptr;
    int width = 0, height = 0, components = 0;
    // The final 4 asks for RGBA whatever the file holds, so a 2 by 3 picture gives 24 bytes.
    stbi_uc* rgba = stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width,
                                          &height, &components, 4);
    if (!rgba) return nullptr;
    auto pixels = std::make_shared<PicturePixels>();
    pixels->width = width;
    pixels->height = height;
    // Widening the first factor makes the whole product std::size_t, where int could overflow.
    pixels->rgba.assign(rgba, rgba + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(rgba);
    return pixels;
}

}  // namespace

PictureCache& PictureCache::getInstance() {
    static PictureCache cache;
    return cache;
}

PictureInfo PictureCache::info(const std::string& name) {
    std::string path = FileUtils::fullPathForFilename(name);
    std::lock_guard lock(mutex_);
    auto it = infos_.find(path);
    // The lock is held while the file is read, so threads asking for the same path read it once,
    // and the others wait.
    if (it == infos_.end()) it = infos_.emplace(path, readInfo(path)).first;
    // Notes the name as asked for, not the path, and does so on cached failures too, so a cleared
    // record fills again.
    if (!it->second.found) missing_.insert(name);
    return it->second;
}

std::shared_ptr<const PicturePixels> PictureCache::pixels(const std::string& name) {
    std::string path = FileUtils::fullPathForFilename(name);
    std::lock_guard lock(mutex_);
    auto it = pixels_.find(path);
    if (it == pixels_.end()) it = pixels_.emplace(path, decode(path)).first;
    if (!it->second) missing_.insert(name);
    return it->second;
}

std::vector<std::string> PictureCache::missingPictures() const {
    std::lock_guard lock(mutex_);
    return {missing_.begin(), missing_.end()};
}

void PictureCache::clearMissingPictures() {
    std::lock_guard lock(mutex_);
    missing_.clear();
}

void PictureCache::purge() {
    std::lock_guard lock(mutex_);
    infos_.clear();
    pixels_.clear();
    missing_.clear();
}

}  // namespace stage
