#include "battle/main/BattleNavigation.h"

namespace zavro {

namespace {

BattleNavigation::SceneMaker& homeScene() {
    static BattleNavigation::SceneMaker make;
    return make;
}

stage::Scene* makeHome() { return homeScene() ? homeScene()() : nullptr; }

}  // namespace

void BattleNavigation::setHomeScene(SceneMaker make) { homeScene() = std::move(make); }

stage::Scene* BattleNavigation::levelScene(int) { return makeHome(); }

stage::Scene* BattleNavigation::worldScene(int) { return makeHome(); }

}  // namespace zavro
