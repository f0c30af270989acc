/*
 * Builds the game's managers and hands them to the rest of the game. The constructor makes the
 * level, store, scene and story managers and the strength counter, while the bullet, item and
 * resource managers are made when first asked for; the destructor takes down whichever exist.
 * Strength lives in the counter and is copied to the store after a change. Stars and best scores
 * are read from and written to the store directly, whereas the two tags and the unlocked bullets
 * are cached here and written through.
 */
#include "app/GameManager.h"

#include "app/ResourceManager.h"
#include "app/SceneManager.h"
#include "data/Box2dBulletManager.h"
#include "data/GameItemManager.h"
#include "data/StoryManager.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Node.h"
#include "progress/GameLevelManager.h"
#include "progress/SharedUserStore.h"
#include "progress/UserDefaultsDataManager.h"
#include "progress/UserStrength.h"
#include "services/NotificationNames.h"

namespace zavro {

namespace {

constexpr int kWorldCount = 5;
constexpr int kLevelsPerWorld = 20;
constexpr int kFullStrength = 5;

// Returned by reference so that sharedManager() and purgeSharedManager() assign the same pointer.
GameManager*& instance() {
    static GameManager* manager = nullptr;
    return manager;
}

// Asking for the store this way creates the game manager if there is none yet.
UserDefaultsDataManager* storeOfTheGameManager() { return GameManager::sharedManager()->getUserDefaultsDataManager(); }

// The services reach the store through progress; in a program that holds
// the game manager, it is the store's owner from the start.
[[maybe_unused]] const bool kStoreSourceInstalled = (setUserStoreSource(storeOfTheGameManager), true);

}  // namespace

// The pointer is set only once the constructor has returned, so nothing the constructor runs may
// call sharedManager(): it would still find null and start building another manager.
GameManager* GameManager::sharedManager() {
    if (!instance()) instance() = new GameManager();
    return instance();
}

// Does nothing harmful without an instance, since deleting null is allowed. Pointers to the
// manager taken earlier must not be used afterwards.
void GameManager::purgeSharedManager() {
    delete instance();
    instance() = nullptr;
}

GameManager::GameManager() {
    levelManager_ = GameLevelManager::create();
    userDefaults_ = UserDefaultsDataManager::create();
    levelManager_->setUserDefaults(userDefaults_);
    sceneManager_ = SceneManager::create();
    storyManager_ = StoryManager::create();

    int strength = userDefaults_->getUserStrength();
    long lastUpdate = userDefaults_->getUserStrengthLastUpdateTime();
    // Strength 0 alone is not enough to tell: a player who has used it all up also has 0, but with
    // a stored time, and keeps the 0. Only 0 together with time 0 becomes 5.
    if (strength == 0 && lastUpdate == 0) strength = kFullStrength;  // a new player
    strength_ = UserStrength::create(strength, lastUpdate);
    strength_->registerObserver(this);

    touchedChangeMenu_ = userDefaults_->hasTouchedChangeMenu();
    // Called for its side effect of filling unlockedBullets_ from the store.
    getUnlockedBulletsType();
    firstPlay_ = userDefaults_->isFirstPlay();
}

GameManager::~GameManager() {
    // The manager's own reference keeps the mask alive while it leaves its parent; only then is
    // that reference given back.
    for (stage::Node* mask : {animatedMaskLayer_, maskLayer_}) {
        if (!mask) continue;
        mask->removeFromParent();
        mask->release();
    }
    Box2dBulletManager::destroy(bulletManager_);
    GameItemManager::destroy(itemManager_);
    GameLevelManager::destroy(levelManager_);
    ResourceManager::destroy(resourceManager_);
    UserDefaultsDataManager::destroy(userDefaults_);
    SceneManager::destroy(sceneManager_);
    StoryManager::destroy(storyManager_);
    if (strength_) {
        // Unregistered first, so the counter holds no pointer to this manager when it is
        // destroyed.
        strength_->unregisterObserver(this);
        UserStrength::destroy(strength_);
    }
}

Box2dBulletManager* GameManager::getBox2dBulletManager() {
    if (!bulletManager_) bulletManager_ = Box2dBulletManager::create();
    return bulletManager_;
}

GameItemManager* GameManager::getGameItemManager() {
    if (!itemManager_) itemManager_ = GameItemManager::create();
    return itemManager_;
}

ResourceManager* GameManager::getResourceManager() {
    if (!resourceManager_) resourceManager_ = ResourceManager::create();
    return resourceManager_;
}

// --- strength --------------------------------------------------------------

int GameManager::getStrength() const { return strength_ ? strength_->getStrength() : 0; }

// Saves after the counter has changed, whether or not the counter reported the change through
// onAddStrength().
void GameManager::addStrength(int n) {
    if (!strength_) return;
    strength_->addStrength(n);
    saveStrengthData();
}

void GameManager::minusStrength(int n) {
    if (!strength_) return;
    strength_->minusStrength(n);
    saveStrengthData();
}

// Count and time are written as a pair because the constructor judges them together when it reads
// them back.
void GameManager::saveStrengthData() {
    if (!userDefaults_ || !strength_) return;
    userDefaults_->setUserStrength(strength_->getStrength());
    userDefaults_->setUserStrengthLastUpdateTime(strength_->getLastUpdateTime());
}

// --- stars and scores ------------------------------------------------------

int GameManager::getStar(int world, int level) const {
    return userDefaults_ ? userDefaults_->getStarCount(world, level) : 0;
}

// Keeps the best result: with 2 stars stored, 1 or 2 changes nothing and 3 is written. setScore()
// works the same way.
void GameManager::setStar(int world, int level, int stars) {
    if (userDefaults_ && stars > getStar(world, level)) userDefaults_->setStarCount(world, level, stars);
}

int GameManager::getScore(int world, int level) const {
    return userDefaults_ ? userDefaults_->getBestScore(world, level) : 0;
}

void GameManager::setScore(int world, int level, int score) {
    if (userDefaults_ && score > getScore(world, level)) userDefaults_->setBestScore(world, level, score);
}

// Sums levels 1 to 20 whatever the catalogue holds; getAllStars() asks the level manager for each
// world's count instead.
int GameManager::getAllStarsWithWorld(int world) const {
    int stars = 0;
    for (int level = 1; level <= kLevelsPerWorld; ++level) stars += getStar(world, level);
    return stars;
}

int GameManager::getAllStars() const {
    int stars = 0;
    for (int world = 1; world <= kWorldCount; ++world) {
        int levels = levelManager_ ? levelManager_->getLevelCount(world) : 0;
        for (int level = 1; level <= levels; ++level) stars += getStar(world, level);
    }
    return stars;
}

int GameManager::getUnlockNeededStar(int world) {
    // Indexed by world - 1, so world 3 needs 110 stars; a world outside 1 to 5 gives 999. Raising
    // kWorldCount without adding an entry here would leave the new world at 0.
    static const int kNeeded[kWorldCount] = {0, 55, 110, 160, 210};
    return world >= 1 && world <= kWorldCount ? kNeeded[world - 1] : 999;
}

// --- cached flags ----------------------------------------------------------

void GameManager::setFirstPlayTag() {
    // The cached flag is the guard, so later calls do not write to the store again.
    if (!firstPlay_) return;
    if (userDefaults_) userDefaults_->setFirstPlayTag();
    firstPlay_ = false;
}

void GameManager::setTouchedChangeMenuTag() {
    if (touchedChangeMenu_) return;
    if (userDefaults_) userDefaults_->setTouchedChangeMenuTag();
    touchedChangeMenu_ = true;
}

// Reads the store only while the cache is empty. The returned reference is to the member itself,
// so it shows kinds unlocked later.
const std::set<Box2dBulletType>& GameManager::getUnlockedBulletsType() {
    if (unlockedBullets_.empty() && userDefaults_) userDefaults_->getUnlockedBullet(unlockedBullets_);
    return unlockedBullets_;
}

void GameManager::setUnlockedBullet(Box2dBulletType type) {
    if (type == 0 || !userDefaults_) return;
    userDefaults_->setUnlockedBullet(type);
    // The cache holds what the store holds, so a kind it refused stays out.
    userDefaults_->getUnlockedBullet(unlockedBullets_);
}

// Replaces and frees the previous document, so pointers from getCurrentLevelXMLDoc() and into its
// elements end here. Null just clears it.
void GameManager::setCurrentLevelXMLDoc(std::unique_ptr<tinyxml2::XMLDocument> doc) {
    currentLevelDoc_ = std::move(doc);
}

// --- application life ------------------------------------------------------

void GameManager::applicationDidEnterBackground() {
    // Saved before the notification goes out, so its observers find the current strength in the
    // store.
    saveStrengthData();
    stage::NotificationCenter::getInstance().postNotification(kApplicationDidEnterBackgroundNotification);
}

void GameManager::applicationWillEnterForeground() {
    stage::NotificationCenter::getInstance().postNotification(kApplicationWillEnterForegroundNotification);
}

}  // namespace zavro
