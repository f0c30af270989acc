#pragma once
// GameManager: the process-wide registry of the game's managers and the
// little run-time state several screens share: items bought for the coming
// level, the continue counter, the cached first-play and change-menu flags,
// the unlocked bullet kinds and the parsed layout of the level being played.
// It keeps the stored strength in step with the live counter, whose observer
// it is. Created on the first sharedManager() call. The two shared masks are
// widgets, a layer above the game core: their getters are defined with the
// widgets (widgets/SharedMasks.cpp), and the manager holds them as nodes.
#include <memory>
#include <set>

#include <tinyxml2.h>

#include "data/Box2dBulletType.h"
#include "progress/UserStrengthObserver.h"

namespace stage {
class Node;
}

namespace zavro {

class AnimatedMaskLayer;
class Box2dBulletManager;
class GameItemManager;
class GameLevelManager;
class MaskLayer;
class ResourceManager;
class SceneManager;
class StoryManager;
class UserDefaultsDataManager;
class UserStrength;

class GameManager : public UserStrengthObserver {
public:
    static GameManager* sharedManager();
    // Destroys the instance (tests and tools that start over); the next
    // sharedManager() builds a new one.
    static void purgeSharedManager();
    ~GameManager() override;

    AnimatedMaskLayer* getAnimatedMaskLayer();
    MaskLayer* getMaskLayer();
    // Whether a mask was made yet: taking masks down makes none.
    bool hasAnimatedMaskLayer() const { return animatedMaskLayer_ != nullptr; }
    bool hasMaskLayer() const { return maskLayer_ != nullptr; }
    Box2dBulletManager* getBox2dBulletManager();
    GameItemManager* getGameItemManager();
    GameLevelManager* getGameLevelManager() const { return levelManager_; }
    ResourceManager* getResourceManager();
    UserDefaultsDataManager* getUserDefaultsDataManager() const { return userDefaults_; }
    SceneManager* getSceneManager() const { return sceneManager_; }
    StoryManager* getStoryManager() const { return storyManager_; }
    UserStrength* getUserStrength() const { return strength_; }

    int getStrength() const;
    void addStrength(int n);
    void minusStrength(int n);
    void saveStrengthData();

    void onStartTimer() override {}
    void onStopTimer() override {}
    void onUpdatingTime(long, long) override {}
    void onAddStrength(int) override { saveStrengthData(); }
    void onMinusStrength(int) override { saveStrengthData(); }

    int getStar(int world, int level) const;
    void setStar(int world, int level, int stars);
    int getScore(int world, int level) const;
    void setScore(int world, int level, int score);
    int getAllStarsWithWorld(int world) const;
    int getAllStars() const;
    static int getUnlockNeededStar(int world);

    void addPurchasedItem(int id) { purchasedItems_.insert(id); }
    const std::set<int>& getPurchasedItems() const { return purchasedItems_; }
    void clearPurchasedItems() { purchasedItems_.clear(); }

    int getRetryCount() const { return retryCount_; }
    void increaseRetryCount() { ++retryCount_; }
    void resetRetryCount() { retryCount_ = 0; }

    bool isFirstPlay() const { return firstPlay_; }
    void setFirstPlayTag();
    bool hasTouchedChangeMenu() const { return touchedChangeMenu_; }
    void setTouchedChangeMenuTag();

    const std::set<Box2dBulletType>& getUnlockedBulletsType();
    void setUnlockedBullet(Box2dBulletType type);

    void setCurrentLevelXMLDoc(std::unique_ptr<tinyxml2::XMLDocument> doc);
    tinyxml2::XMLDocument* getCurrentLevelXMLDoc() const { return currentLevelDoc_.get(); }
    void clearCurrentLevelXMLDoc() { currentLevelDoc_.reset(); }

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

private:
    GameManager();

    stage::Node* animatedMaskLayer_ = nullptr;  // retained
    stage::Node* maskLayer_ = nullptr;          // retained
    Box2dBulletManager* bulletManager_ = nullptr;
    GameItemManager* itemManager_ = nullptr;
    GameLevelManager* levelManager_ = nullptr;
    ResourceManager* resourceManager_ = nullptr;
    UserDefaultsDataManager* userDefaults_ = nullptr;
    SceneManager* sceneManager_ = nullptr;
    StoryManager* storyManager_ = nullptr;
    std::set<int> purchasedItems_;
    int retryCount_ = 0;
    bool firstPlay_ = false;
    bool touchedChangeMenu_ = false;
    UserStrength* strength_ = nullptr;
    std::set<Box2dBulletType> unlockedBullets_;
    std::unique_ptr<tinyxml2::XMLDocument> currentLevelDoc_;
};

}  // namespace zavro
