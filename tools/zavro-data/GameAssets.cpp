/*
 * Gathers the asset paths that the game's classes declare or derive, each with the kind of file it
 * has to be and the name to blame for it. The paths come from the classes' own constants and
 * naming functions, so a changed path is followed without an edit here, while a newly declared
 * constant has to be added by hand. Four helpers append to one shared list, and their order
 * counts, because the asset walk keeps only the first namer of a path. The level catalogue is read
 * along the way, which is why runCheckAssets sets the asset root before it asks for the list.
 */
#include "GameAssets.h"

#include <cstdio>

#include "app/ResourceManager.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/effects/BezierStar.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/panels/EndingAnimationLayer.h"
#include "battle/panels/GameFailLayer.h"
#include "battle/panels/GameSuccessLayer.h"
#include "battle/panels/ItemButtonWrapper.h"
#include "battle/panels/LevelInfoLayer.h"
#include "battle/panels/LevelNumberLabel.h"
#include "battle/panels/PasterPicture.h"
#include "battle/story/DialogLayer.h"
#include "battle/tutorial/DevilTutorialLayer.h"
#include "battle/tutorial/HintArrow.h"
#include "battle/tutorial/TutorialLayer.h"
#include "data/Box2dBulletManager.h"
#include "data/Box2dShapeManager.h"
#include "data/GameItemManager.h"
#include "data/GameLevelCatalogue.h"
#include "data/StoryManager.h"
#include "data/StringTable.h"
#include "physics/Box2dBullet.h"
#include "screens/level/LevelLayer.h"
#include "screens/level/LevelScene.h"
#include "screens/main/LoadingLayer.h"
#include "screens/main/MainLayer.h"
#include "screens/main/OpeningAnimationLayer.h"
#include "screens/world/WorldLayer.h"
#include "screens/world/WorldScene.h"
#include "shop/BagPanel.h"
#include "shop/BaseLayer.h"
#include "shop/CheckinLayer.h"
#include "shop/LoseStrengthHintLayer.h"
#include "shop/PopupShopLayer.h"
#include "shop/ShopLayer.h"
#include "shop/ShopTexts.h"
#include "shop/StrengthHintLayer.h"
#include "shop/UniqueItemPackageLayer.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/HelpLayer.h"
#include "widgets/MessageBoxLayer.h"
#include "widgets/PasterLayer.h"

namespace zavro::tool {

namespace {

using Names = std::vector<NamedAsset>;

// A name the code formats from a pattern with one number.
std::string numbered(const char* format, int n) {
    // The pattern must hold exactly one int conversion: a pattern such as "star_%d.png" with 2
    // gives "star_2.png". snprintf cuts a result longer than 127 characters and still ends it with
    // a zero, so a long pattern would yield a shortened path and not an overflow.
    char name[128];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// The paths the code declares, by the class that names them.
void codeConstants(Names& names) {
    // The kind has to match how the file is opened, or a good file is reported as unreadable. The
    // entries called fonts are listed as pictures, so they are decoded as images and not tested
    // for a TrueType or OpenType beginning. A texture beside a particle file is the one the code
    // names itself; the one named inside the particle file is found when that file is read, and if
    // both are the same path the walk checks it once.
    const NamedAsset constants[] = {
        {GameLevelCatalogue::kLevelFile, AssetKind::dataFile, "GameLevelCatalogue"},
        {GameItemManager::kItemFile, AssetKind::dataFile, "GameItemManager"},
        {StoryManager::kStoryFile, AssetKind::dataFile, "StoryManager"},
        {StringTable::kStringFile, AssetKind::dataFile, "StringTable"},
        {Box2dBulletManager::kSettingFile, AssetKind::dataFile, "Box2dBulletManager"},
        {Box2dShapeManager::kSettingFile, AssetKind::dataFile, "Box2dShapeManager"},

        {ArtilleryBatteryLayer::kLayoutFile, AssetKind::widgetLayout, "ArtilleryBatteryLayer"},
        {Box2dMainLayer::kTopBarLayout, AssetKind::widgetLayout, "Box2dMainLayer"},
        {Box2dMainLayer::kReadyGoLayout, AssetKind::widgetLayout, "Box2dMainLayer"},
        {Box2dMainLayer::kConfigLayout, AssetKind::widgetLayout, "Box2dMainLayer"},
        {Box2dMainLayer::kChangeBulletLayout, AssetKind::widgetLayout, "Box2dMainLayer"},
        {GameFailLayer::kLayoutFile, AssetKind::widgetLayout, "GameFailLayer"},
        {GameSuccessLayer::kLayoutFile, AssetKind::widgetLayout, "GameSuccessLayer"},
        {GameSuccessLayer::kPasterLayoutFile, AssetKind::widgetLayout, "GameSuccessLayer"},
        {LevelInfoLayer::kLayoutFile, AssetKind::widgetLayout, "LevelInfoLayer"},
        {DevilTutorialLayer::kLayoutFile, AssetKind::widgetLayout, "DevilTutorialLayer"},
        {MainLayer::kButtonLayoutFile, AssetKind::widgetLayout, "MainLayer"},
        {PopupShopLayer::kLayoutFile, AssetKind::widgetLayout, "PopupShopLayer"},
        {UniqueItemPackageLayer::kLayoutFile, AssetKind::widgetLayout, "UniqueItemPackageLayer"},
        {LoseStrengthHintLayer::kLayoutFile, AssetKind::widgetLayout, "LoseStrengthHintLayer"},
        {BaseLayer::kMenuLayoutFile, AssetKind::widgetLayout, "BaseLayer"},
        {BaseLayer::kShopBarLayoutFile, AssetKind::widgetLayout, "BaseLayer"},
        {CheckinLayer::kLayoutFile, AssetKind::widgetLayout, "CheckinLayer"},
        {ShopLayer::kLayoutFile, AssetKind::widgetLayout, "ShopLayer"},
        {StrengthHintLayer::kFullLayoutFile, AssetKind::widgetLayout, "StrengthHintLayer"},
        {StrengthHintLayer::kLackedLayoutFile, AssetKind::widgetLayout, "StrengthHintLayer"},
        {MessageBoxLayer::kLayoutFile, AssetKind::widgetLayout, "MessageBoxLayer"},
        {PasterLayer::kSlotLayoutFile, AssetKind::widgetLayout, "PasterLayer"},

        {MainLayer::kBackdropFile, AssetKind::armature, "MainLayer"},
        {MainLayer::kMiddleFile, AssetKind::armature, "MainLayer"},
        {MainLayer::kTitleFile, AssetKind::armature, "MainLayer"},
        {MainLayer::kCharacterFile, AssetKind::armature, "MainLayer"},
        {OpeningAnimationLayer::kArmatureFile, AssetKind::armature, "OpeningAnimationLayer"},
        {LoadingLayer::kArmatureFile, AssetKind::armature, "LoadingLayer"},
        {WorldScene::kNightCoverFile, AssetKind::armature, "WorldScene"},
        {WorldScene::kSceneryCoverFile, AssetKind::armature, "WorldScene"},
        {BagPanel::kArmatureFile, AssetKind::armature, "BagPanel"},
        {BaseLayer::kGemEffectFile, AssetKind::armature, "BaseLayer"},
        {CheckinLayer::kArmatureFile, AssetKind::armature, "CheckinLayer"},
        {HintArrow::kArmatureFile, AssetKind::armature, "HintArrow"},
        {TutorialLayer::kUITutorialFile, AssetKind::armature, "TutorialLayer"},
        {FuzzyProgressLayer::kLoadingArmatureFile, AssetKind::armature, "FuzzyProgressLayer"},
        {GameFailLayer::kFigureFile, AssetKind::armature, "GameFailLayer"},

        {BagPanel::kAddEffectFile, AssetKind::particles, "BagPanel"},
        {BagPanel::kAddEffectTexture, AssetKind::picture, "BagPanel"},
        {Box2dMainLayer::kDevilDeadParticles, AssetKind::particles, "Box2dMainLayer"},
        {Box2dMainLayer::kDevilDeadTexture, AssetKind::picture, "Box2dMainLayer"},
        {Box2dMainLayer::kSpeedupSmoke, AssetKind::particles, "Box2dMainLayer"},
        {Box2dMainLayer::kSpeedupSmokeTexture, AssetKind::picture, "Box2dMainLayer"},
        {Box2dMainLayer::kBulletTrailTexture, AssetKind::picture, "Box2dMainLayer"},
        {Box2dMainLayer::kBackgroundExtension, AssetKind::picture, "Box2dMainLayer"},
        {GameSuccessLayer::kStarParticles, AssetKind::particles, "GameSuccessLayer"},
        {GameSuccessLayer::kStarTexture, AssetKind::picture, "GameSuccessLayer"},
        {StrengthHintLayer::kFullParticle, AssetKind::particles, "StrengthHintLayer"},
        {StrengthHintLayer::kFullParticleTexture, AssetKind::picture, "StrengthHintLayer"},
        {StrengthHintLayer::kLackedParticle, AssetKind::particles, "StrengthHintLayer"},
        {StrengthHintLayer::kLackedParticleTexture, AssetKind::picture, "StrengthHintLayer"},
        {StrengthHintLayer::kBuyPicture, AssetKind::picture, "StrengthHintLayer"},
        {StrengthHintLayer::kBuyPressedPicture, AssetKind::picture, "StrengthHintLayer"},
        {StrengthHintLayer::kOkPicture, AssetKind::picture, "StrengthHintLayer"},
        {StrengthHintLayer::kOkPressedPicture, AssetKind::picture, "StrengthHintLayer"},
        {ArtilleryBatteryLayer::kGuidePicture, AssetKind::picture, "ArtilleryBatteryLayer"},
        {Box2dMainLayer::kLastMarkPicture, AssetKind::picture, "Box2dMainLayer"},
        {Box2dMainLayer::kClockPicture, AssetKind::picture, "Box2dMainLayer"},
        {Box2dMainLayer::kCountDownFont, AssetKind::picture, "Box2dMainLayer"},
        {Box2dMainLayer::kBulletsFont, AssetKind::picture, "Box2dMainLayer"},
        {kBigLevelNumberFont, AssetKind::picture, "LevelNumberLabel"},
        {kSmallLevelNumberFont, AssetKind::picture, "LevelNumberLabel"},
        {LevelInfoLayer::kTimeIcon, AssetKind::picture, "LevelInfoLayer"},
        {LevelInfoLayer::kNormalIcon, AssetKind::picture, "LevelInfoLayer"},
        {LevelInfoLayer::kGrayStar, AssetKind::picture, "LevelInfoLayer"},
        {LevelInfoLayer::kPlayPicture, AssetKind::picture, "LevelInfoLayer"},
        {LevelInfoLayer::kPlayOffPicture, AssetKind::picture, "LevelInfoLayer"},
        {ItemButtonWrapper::kDisabledPicture, AssetKind::picture, "ItemButtonWrapper"},
        {ItemButtonWrapper::kAddPicture, AssetKind::picture, "ItemButtonWrapper"},
        {ItemButtonWrapper::kAddPressedPicture, AssetKind::picture, "ItemButtonWrapper"},
        {ItemButtonWrapper::kSelectedPicture, AssetKind::picture, "ItemButtonWrapper"},
        {ItemButtonWrapper::kCountBackground, AssetKind::picture, "ItemButtonWrapper"},
        {LevelLayer::kLockedPicture, AssetKind::picture, "LevelLayer"},
        {LevelLayer::kStar, AssetKind::picture, "LevelLayer"},
        {LevelLayer::kStarLocked, AssetKind::picture, "LevelLayer"},
        {LevelLayer::kReturn, AssetKind::picture, "LevelLayer"},
        {LevelLayer::kReturnSelected, AssetKind::picture, "LevelLayer"},
        {WorldLayer::kTeaserCard, AssetKind::picture, "WorldLayer"},
        {PasterLayer::kHomeButton, AssetKind::picture, "PasterLayer"},
        {PasterLayer::kHomeButtonSelected, AssetKind::picture, "PasterLayer"},
        {PasterLayer::kRightButton, AssetKind::picture, "PasterLayer"},
        {PasterLayer::kRightButtonSelected, AssetKind::picture, "PasterLayer"},
        {PasterLayer::kLeftButton, AssetKind::picture, "PasterLayer"},
        {PasterLayer::kLeftButtonSelected, AssetKind::picture, "PasterLayer"},
        {PasterLayer::kBackground, AssetKind::picture, "PasterLayer"},
        {PasterLayer::kFrame, AssetKind::picture, "PasterLayer"},
        {PasterLayer::kTitle, AssetKind::picture, "PasterLayer"},
        {PasterLayer::kCountPlate, AssetKind::picture, "PasterLayer"},
        {BaseLayer::kLifeBackground, AssetKind::picture, "BaseLayer"},
        {BaseLayer::kGemBackground, AssetKind::picture, "BaseLayer"},
        {BaseLayer::kHeart, AssetKind::picture, "BaseLayer"},
        {BaseLayer::kHeartDisabled, AssetKind::picture, "BaseLayer"},
        {BaseLayer::kCountdownBackground, AssetKind::picture, "BaseLayer"},
        {BaseLayer::kRingPicture, AssetKind::picture, "BaseLayer"},
        {BaseLayer::kCountdownFont, AssetKind::picture, "BaseLayer"},
        {PopupShopLayer::kItemBackground, AssetKind::picture, "PopupShopLayer"},
        {PopupShopLayer::kSignPicture, AssetKind::picture, "PopupShopLayer"},
        {UniqueItemPackageLayer::kClosePicture, AssetKind::picture, "UniqueItemPackageLayer"},
        {UniqueItemPackageLayer::kCloseSelectedPicture, AssetKind::picture, "UniqueItemPackageLayer"},
        {BagPanel::kBackgroundPicture, AssetKind::picture, "BagPanel"},
        {ShopLayer::kStoneBackground, AssetKind::picture, "ShopLayer"},
        {ShopLayer::kScrollUp, AssetKind::picture, "ShopLayer"},
        {ShopLayer::kScrollUpPressed, AssetKind::picture, "ShopLayer"},
        {ShopLayer::kScrollDown, AssetKind::picture, "ShopLayer"},
        {ShopLayer::kScrollDownPressed, AssetKind::picture, "ShopLayer"},
        {ShopLayer::kDetailPicture, AssetKind::picture, "ShopLayer"},
        {WorldLayer::kUnlockSound, AssetKind::sound, "WorldLayer"},
        {ArtilleryBatteryLayer::kLastShotPicture, AssetKind::picture, "ArtilleryBatteryLayer"},
        {CheckinLayer::kDoneMark, AssetKind::picture, "CheckinLayer"},
        {CheckinLayer::kTodaySlot, AssetKind::picture, "CheckinLayer"},
        {kDigitFont16x23, AssetKind::picture, "ShopTexts"},
        {kDigitFont19x32, AssetKind::picture, "ShopTexts"},
        {kGemPicture, AssetKind::picture, "ShopTexts"},
        {kNpcPicture, AssetKind::picture, "ShopTexts"},
        {BezierStar::kDefaultPicture, AssetKind::picture, "BezierStar"},
        {TutorialLayer::kCloseNormal, AssetKind::picture, "TutorialLayer"},
        {TutorialLayer::kCloseSelected, AssetKind::picture, "TutorialLayer"},
        {kLockedPasterPicture, AssetKind::picture, "PasterPicture"},
        {LevelLayer::kLevelFont, AssetKind::picture, "LevelLayer"},
        {Box2dMainLayer::kMultiBulletEnterPicture, AssetKind::picture, "Box2dMainLayer"},
        {Box2dMainLayer::kMultiBulletFinishPicture, AssetKind::picture, "Box2dMainLayer"},

        {BaseLayer::kWorldMusic, AssetKind::sound, "BaseLayer"},
        {WorldLayer::kWorldMusic, AssetKind::sound, "WorldLayer"},
        {MainLayer::kMusic, AssetKind::sound, "MainLayer"},
        {OpeningAnimationLayer::kMusic, AssetKind::sound, "OpeningAnimationLayer"},
        {EndingAnimationLayer::kMusicFile, AssetKind::sound, "EndingAnimationLayer"},
    };
    // The entries are copied into the list, so nothing refers to the local array once this
    // function returns.
    names.insert(names.end(), std::begin(constants), std::end(constants));
    // The list is asked of the resource manager and not repeated here, so a file added there is
    // checked as well.
    for (const std::string& file : ResourceManager::commonBattleFiles()) {
        names.push_back({file, AssetKind::armature, "ResourceManager"});
    }
    // These come from an array of paths, so a sound added to it is picked up without an edit here;
    // the same holds for the other arrays walked below.
    for (const char* sound : Box2dMainLayer::kSounds) names.push_back({sound, AssetKind::sound, "Box2dMainLayer"});
    names.push_back({GameSuccessLayer::kChestSound, AssetKind::sound, "GameSuccessLayer"});
    // Sounds are asked for from one star up, unlike the level pictures further down, which start
    // at zero. If kMostStars is 3, this adds three sounds.
    for (int stars = 1; stars <= GameSuccessLayer::kMostStars; ++stars) {
        names.push_back({GameSuccessLayer::starSoundOf(stars), AssetKind::sound, "GameSuccessLayer"});
    }
    for (const char* file : GameSuccessLayer::kArmatureFiles) {
        names.push_back({file, AssetKind::armature, "GameSuccessLayer"});
    }
    for (const char* file : DialogLayer::kArmatureFiles) names.push_back({file, AssetKind::armature, "DialogLayer"});
    // Of a help page only its file matters here; it is opened as an armature, so the pictures of
    // its bones are followed too.
    for (const HelpPage& page : HelpLayer::kHelpPages) names.push_back({page.file, AssetKind::armature, "HelpLayer"});
    for (const char* picture : Box2dMainLayer::kMarkPictures) {
        names.push_back({picture, AssetKind::picture, "Box2dMainLayer"});
    }
    for (const char* picture : LevelInfoLayer::kCrownPictures) {
        names.push_back({picture, AssetKind::picture, "LevelInfoLayer"});
    }
    // Zero is included because a level picture is also named for no stars. If kMostStars is 3, the
    // counts 0 to 3 with two patterns each give eight names.
    for (int stars = 0; stars <= GameSuccessLayer::kMostStars; ++stars) {
        for (const char* format : {LevelLayer::kLevelPicture, LevelLayer::kLevelPictureSelected}) {
            names.push_back({numbered(format, stars), AssetKind::picture, "LevelLayer"});
        }
    }
    // Each entry pairs a particle file with the texture the code names for it. Both are listed, so
    // a missing texture shows up even when the particle file itself names another one.
    for (const auto& [plist, texture] : ArtilleryBatteryLayer::kSmokeEffects) {
        names.push_back({plist, AssetKind::particles, "ArtilleryBatteryLayer"});
        names.push_back({texture, AssetKind::picture, "ArtilleryBatteryLayer"});
    }
}

// What every bullet kind shows: its body, the battery's icon and attack
// button, the change-bullet panel's picture, its trail.
void bulletKinds(Names& names) {
    // The index is cast straight to the bullet type, so the enumerators have to run from 0 to
    // kBulletKindCount - 1 without gaps. A kind adds six names: its body, three battery pictures,
    // the change-bullet picture and the trail.
    for (int k = 0; k < kBulletKindCount; ++k) {
        const auto kind = static_cast<Box2dBulletType>(k);
        names.push_back({Box2dBullet::pictureOf(kind), AssetKind::picture, "Box2dBullet"});
        // The three patterns share one naming function, so the kind is turned into a file name by
        // the battery layer itself and not by a rule repeated here.
        for (const char* format : {ArtilleryBatteryLayer::kBulletIconFormat, ArtilleryBatteryLayer::kAttackNormalFormat,
                                   ArtilleryBatteryLayer::kAttackSelectedFormat}) {
            names.push_back(
                {ArtilleryBatteryLayer::kindPicture(format, kind), AssetKind::picture, "ArtilleryBatteryLayer"});
        }
        names.push_back({Box2dMainLayer::changeBulletPictureOf(kind), AssetKind::picture, "Box2dMainLayer"});
        // The trail is a particle file, the one name of the six that leads on to a further asset
        // when it is read.
        names.push_back({Box2dMainLayer::bulletTrailFileOf(kind), AssetKind::particles, "Box2dMainLayer"});
    }
}

// Derives from the catalogue so that the constructor can run its parse step: a finished object
// already holds the records, and levels() can keep it const and local.
class LevelRecords : public GameLevelCatalogue {
public:
    LevelRecords() { parseLevelsProperty(); }
};

// World 2 and level 5 give "level 2-5". Both loops of levels() use it, so a layout and a sticker
// of the same level are reported under the same name.
std::string levelName(int world, int level) { return "level " + std::to_string(world) + "-" + std::to_string(level); }

// What each world shows: its card and lock panel on the world map, its
// battle's backdrop and music, its ending.
void worlds(Names& names) {
    // Worlds are numbered from 1, so the bound is inclusive.
    for (int world = 1; world <= WorldLayer::kWorldCount; ++world) {
        // The leading space lets the text be appended straight to a class name: "WorldLayer (world
        // 2)".
        const std::string namer = " (world " + std::to_string(world) + ")";
        names.push_back({WorldLayer::worldCard(world), AssetKind::picture, "WorldLayer" + namer});
        names.push_back({WorldLayer::worldCardSelected(world), AssetKind::picture, "WorldLayer" + namer});
        // Listed as a widget layout, so the pictures and fonts the lock panel names, relative to
        // its own folder, are checked as well.
        names.push_back({WorldLayer::lockPanelFile(world), AssetKind::widgetLayout, "WorldLayer" + namer});
        names.push_back({numbered(LevelScene::kBackground, world), AssetKind::picture, "LevelScene" + namer});
        names.push_back({Box2dMainLayer::backgroundFileOf(world), AssetKind::armature, "Box2dMainLayer" + namer});
        // musicFileOf gives the name without its folder, so the folder is put in front to make a
        // path the walk can look up.
        names.push_back({Box2dMainLayer::kMusicFolder + Box2dMainLayer::musicFileOf(world), AssetKind::sound,
                         "Box2dMainLayer" + namer});
    }
    // A loop of its own, because the number of endings comes from the size of kArmatures and not
    // from kWorldCount. The cast keeps the comparison between signed numbers.
    for (int world = 1; world <= static_cast<int>(EndingAnimationLayer::kArmatures.size()); ++world) {
        names.push_back({EndingAnimationLayer::armatureFileOf(world), AssetKind::armature,
                         "EndingAnimationLayer (world " + std::to_string(world) + ")"});
    }
}

// Per level of the catalogue: its layout, the pictures of the items it
// offers and its tutorials; per level of every world, its sticker.
void levels(Names& names) {
    // Lives only for this call. The names put in the list are strings of their own, so they stay
    // valid after the catalogue and its records are gone.
    const LevelRecords catalogue;
    for (const auto& [key, record] : catalogue.getAllLevels()) {
        // Built from the ids the record holds, not from the map's key, so a report line shows the
        // world and level as the record gives them.
        const std::string namer = levelName(record->getWorldId(), record->getLevelId());
        // The levelLayout kind makes the walk read on into the file, to the armatures of its
        // devils and the pictures of its blocks. The words in brackets tell which part of the
        // record leads to the file.
        names.push_back({ResourceManager::layoutFileOf(*record), AssetKind::levelLayout, namer + " (referred_xml)"});
        if (record->hasBulletTutorial()) {
            const int type = record->getBulletTutorialType();
            // One tutorial type has a fixed file of its own; the others get theirs from the type
            // number. The fixed file is also among the code's constants, but levels are listed
            // first, so a missing file is reported with the first level that uses it.
            const std::string file = type == TutorialLayer::kUITutorialType ? TutorialLayer::kUITutorialFile
                                                                             : TutorialLayer::getTutorialFileName(type);
            names.push_back({file, AssetKind::armature, namer + " (bullet_tutorial)"});
        }
        // An item offered in many levels is listed once for each of them. The walk keeps the first
        // entry, so a missing picture gives a single line naming the first such level in the
        // catalogue's order.
        for (int item : record->getAssistItems()) {
            names.push_back({itemPicture(item), AssetKind::picture, namer + " (assist_items)"});
        }
        // The resource name is asked for only when the record has such a tutorial.
        // DevilTutorialLayer turns it into the picture's path.
        if (record->hasDevilBlockTutorial()) {
            names.push_back({DevilTutorialLayer::pictureOf(record->devilBlockTutorialResource()), AssetKind::picture,
                             namer + " (devil_block_tutorial)"});
        }
    }
    // Goes by the sticker album's own number of worlds, not by the world map's.
    for (int world = 1; world <= PasterLayer::kWorlds; ++world) {
        // Counts from 1 up to the catalogue's number of levels in the world, instead of going
        // through the records as the loop above does. A world with a count of 0 adds nothing.
        for (int level = 1; level <= catalogue.getLevelCount(world); ++level) {
            const std::string namer = levelName(world, level) + " (sticker)";
            // The sticker's path comes from the world and level numbers alone; no record is looked
            // up for it.
            names.push_back({pasterPictureOf(world, level), AssetKind::picture, namer});
        }
    }
}

}  // namespace

// Returns the names as they were gathered, repeats included; the asset walk drops the repeats when
// it queues them. The list holds only first-hand names: files named inside layouts, armatures and
// particle files are found later, when the walk reads those.
std::vector<NamedAsset> assetsNamedByTheGame() {
    // The most particular namer first: a file that a level and the code
    // both name is reported with the level.
    Names names;
    levels(names);
    // Comes before the constants, so a file that a world and a plain constant both name is
    // reported with its world's number.
    worlds(names);
    bulletKinds(names);
    // Last, because its namers are bare class names, which tell the least about where a file is
    // used.
    codeConstants(names);
    return names;
}

}  // namespace zavro::tool
