/*
 * Keeps one scene maker for each destination in a function-local static, which the setters replace
 * and the two scene getters call with the world number.
 */
#include "battle/main/BattleNavigation.h"

namespace zavro {

namespace {

BattleNavigation::SceneMaker& levelSceneMaker() {
    static BattleNavigation::SceneMaker make;
    return make;
}

BattleNavigation::SceneMaker& worldSceneMaker() {
    static BattleNavigation::SceneMaker make;
    return make;
}

// Calling an empty std::function would throw std::bad_function_call, so an unset maker gives null
// instead.
stage::Scene* make(const BattleNavigation::SceneMaker& maker, int world) { return maker ? maker(world) : nullptr; }

}  // namespace

void BattleNavigation::setLevelSceneMaker(SceneMaker make) { levelSceneMaker() = std::move(make); }

void BattleNavigation::setWorldSceneMaker(SceneMaker make) { worldSceneMaker() = std::move(make); }

stage::Scene* BattleNavigation::levelScene(int world) { return make(levelSceneMaker(), world); }

stage::Scene* BattleNavigation::worldScene(int world) { return make(worldSceneMaker(), world); }

}  // namespace zavro
