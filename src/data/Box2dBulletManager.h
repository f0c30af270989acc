#pragma once
// Box2dBulletManager: the bullet catalogue, one record per bullet kind,
// read once when it is made. The file's root holds "bulletInfo" groups of
// "bullet" records; a later record of a kind replaces an earlier one. A
// missing or unreadable file gives an empty catalogue. The game's one
// instance belongs to the game manager.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Box2dBulletInfo.h"
#include "data/Box2dBulletType.h"

namespace zavro {

class Box2dBulletManager {
public:
    using InfoMap = std::map<Box2dBulletType, std::unique_ptr<Box2dBulletInfo>>;

    static constexpr const char* kSettingFile = "xml_data/setting.xml.en";

    static Box2dBulletManager* create();
    // Any data file name (read as readDataDocument reads it), for tools.
    static Box2dBulletManager* create(const std::string& file);
    // Null is allowed.
    static void destroy(Box2dBulletManager* manager);

    Box2dBulletManager(const Box2dBulletManager&) = delete;
    Box2dBulletManager& operator=(const Box2dBulletManager&) = delete;

    // Null when the catalogue has no record of the kind.
    const Box2dBulletInfo* getBulletInfo(Box2dBulletType type) const;
    const InfoMap& getBulletInfos() const { return infos_; }

    // What a data check reports about the file: one line per problem, empty
    // when the file is sound.
    static std::vector<std::string> check(const std::string& file);

private:
    explicit Box2dBulletManager(const std::string& file);
    void parseBullets(const std::string& file);

    InfoMap infos_;
};

}  // namespace zavro
