#pragma once
// MenuItemImage: a MenuItemSprite whose looks are sprites of picture files.
// An empty file name means no such look; a missing picture still makes a
// sprite (see Sprite), so the item keeps its place and size.
#include <string>

#include "engine/ui/menus/MenuItemSprite.h"

namespace stage {

class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 MenuItemCallback callback);
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, MenuItemCallback callback);
    bool init() override { return MenuItemSprite::init(); }
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled,
              MenuItemCallback callback);
};

}  // namespace stage
