/*
 * Turns up to three picture file names into sprites and hands them to MenuItemSprite, which does
 * the switching between them.
 */
#include "engine/ui/menus/MenuItemImage.h"

#include "engine/sprites/Sprite.h"

namespace stage {

namespace {

// Null for an empty name is what makes MenuItemSprite leave that slot empty and fall back to the
// normal look.
Sprite* spriteOf(const std::string& file) { return file.empty() ? nullptr : Sprite::create(file); }

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     MenuItemCallback callback) {
    // Without a third name there is no disabled look, so a disabled item goes on showing its
    // normal sprite.
    return create(normal, selected, "", std::move(callback));
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, MenuItemCallback callback) {
    return createAutoreleased<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected,
                         const std::string& disabled, MenuItemCallback callback) {
    return MenuItemSprite::init(spriteOf(normal), spriteOf(selected), spriteOf(disabled),
                                std::move(callback));
}

}  // namespace stage
