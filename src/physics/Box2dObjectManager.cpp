/*
 * Builds devils, blocks and bullets in the Box2D world and keeps three views of them in step: the
 * owning arrays, the blocks grouped by kind, and the map from body to object. A create call
 * registers an object only once it has been made. Removal runs through a typed destroy, which
 * checks that the object is held, lets unregister detach it from its body, and only then drops the
 * array entries. The clear calls repeat this from the newest object back.
 */
#include "physics/Box2dObjectManager.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "data/Box2dBulletManager.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dDevil.h"

namespace zavro {

namespace {

template <class T>
void removeEntry(Box2dObjectManager::Array<T>& array, const T* object) {
    // The remaining entries keep their order, so the array stays in creation order.
    std::erase_if(array, [object](const stage::RefPtr<T>& entry) { return entry.get() == object; });
}

template <class T>
bool holds(const Box2dObjectManager::Array<T>& array, const T* object) {
    return std::any_of(array.begin(), array.end(),
                       [object](const stage::RefPtr<T>& entry) { return entry.get() == object; });
}

}  // namespace

// The map holds a bare pointer and no reference, so the entry has to go whenever the object is
// taken out.
void Box2dObjectManager::add(Box2dObject* object) { objectsByBody_[object->getBody()] = object; }

Box2dDevil* Box2dObjectManager::createDevil(const DevilElement& element) {
    Box2dDevil* devil = Box2dDevil::create(element, world_, context_.playfield.origin);
    if (!devil) return nullptr;
    devils_.emplace_back(devil);
    add(devil);
    return devil;
}

Box2dBlock* Box2dObjectManager::createBlock(const BlockElement& element, int worldId) {
    Box2dBlock* block = Box2dBlock::create(element, world_, context_.playfield.origin, worldId);
    if (!block) return nullptr;
    blocks_.emplace_back(block);
    // A second reference to the same block: destroy has to remove it from both arrays.
    blocksByType_[block->getType()].emplace_back(block);
    add(block);
    return block;
}

Box2dBullet* Box2dObjectManager::createBullet(Box2dBulletType type, bool yin, const stage::Vec2& position,
                                              const b2Vec2& velocity, Box2dBullet::ExpiryCallback onExpire) {
    Box2dBullet::Supplies supplies;
    supplies.info = context_.bulletCatalogue ? context_.bulletCatalogue->getBulletInfo(type) : nullptr;
    supplies.purchasedItems = context_.purchasedItems;
    Box2dBullet* bullet = Box2dBullet::create(type, yin, position, velocity, world_, supplies, std::move(onExpire));
    if (!bullet) return nullptr;
    bullets_.emplace_back(bullet);
    add(bullet);
    return bullet;
}

const Box2dObjectManager::Array<Box2dBlock>* Box2dObjectManager::getBlocksArrayWithType(int type) const {
    auto found = blocksByType_.find(type);
    return found == blocksByType_.end() ? nullptr : &found->second;
}

Box2dObject* Box2dObjectManager::getBodyReferredObject(const b2Body* body) const {
    auto found = objectsByBody_.find(body);
    return found == objectsByBody_.end() ? nullptr : found->second;
}

void Box2dObjectManager::unregister(Box2dObject* object, bool destroyBody) {
    // Whoever took it out may still report it this frame.
    object->retain();
    object->autorelease();
    b2Body* body = object->getBody();
    // Erased before the body dies: DestroyBody ends the body's contacts, and a listener that looks
    // the body up from there gets null.
    objectsByBody_.erase(body);
    if (destroyBody && body) {
        // Must precede DestroyBody, because the object would otherwise keep a pointer to a freed
        // body.
        object->releaseBody();
        world_->DestroyBody(body);
    }
    object->destroy();
}

void Box2dObjectManager::destroy(Box2dDevil* devil, bool destroyBody) {
    // Only addresses are compared, so destroying an object that was already taken out does
    // nothing.
    if (!devil || !holds(devils_, devil)) return;
    unregister(devil, destroyBody);
    removeEntry(devils_, devil);
}

void Box2dObjectManager::destroy(Box2dBlock* block, bool destroyBody) {
    if (!block || !holds(blocks_, block)) return;
    unregister(block, destroyBody);
    auto kind = blocksByType_.find(block->getType());
    if (kind != blocksByType_.end()) {
        removeEntry(kind->second, block);
        // Dropping an emptied kind makes getBlocksArrayWithType answer null instead of an empty
        // array.
        if (kind->second.empty()) blocksByType_.erase(kind);
    }
    removeEntry(blocks_, block);
}

void Box2dObjectManager::destroy(Box2dBullet* bullet, bool destroyBody) {
    if (!bullet || !holds(bullets_, bullet)) return;
    unregister(bullet, destroyBody);
    removeEntry(bullets_, bullet);
}

void Box2dObjectManager::clearDevils(bool destroyBody) {
    while (!devils_.empty()) destroy(devils_.back().get(), destroyBody);
}

void Box2dObjectManager::clearBlocks(bool destroyBody) {
    while (!blocks_.empty()) destroy(blocks_.back().get(), destroyBody);
    blocksByType_.clear();
}

void Box2dObjectManager::clearBullets(bool destroyBody) {
    while (!bullets_.empty()) destroy(bullets_.back().get(), destroyBody);
}

void Box2dObjectManager::clearAll(bool destroyBody) {
    clearDevils(destroyBody);
    clearBlocks(destroyBody);
    clearBullets(destroyBody);
}

}  // namespace zavro
