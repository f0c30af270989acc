/*
 * Gathers what the physics controller needs from the game manager; the purchased items are passed
 * by pointer, so the manager must outlive the context.
 */
#include "battle/BattleContext.h"

#include "app/GameGlobal.h"
#include "app/GameManager.h"

namespace zavro {

Box2dControllerContext battleContextOf(GameManager& manager) {
    Box2dControllerContext context;
    context.bulletCatalogue = manager.getBox2dBulletManager();
    context.purchasedItems = &manager.getPurchasedItems();
    context.levelDocument = manager.getCurrentLevelXMLDoc();
    context.playfield = GameGlobal::canvasRect();
    return context;
}

}  // namespace zavro
