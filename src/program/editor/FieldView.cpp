#include "program/editor/FieldView.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "battle/BattleContext.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/main/Box2dMainLayer.h"
#include "data/Box2dShapeManager.h"
#include "data/GameLevelData.h"
#include "data/PhysicsUnits.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/Widget.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro::editor {

namespace {

// The battle's own order: backdrop, objects, cannon, top bar.
constexpr int kBackdropZ = -1;
constexpr int kObjectsZ = 0;
constexpr int kBatteryZ = 1;
constexpr int kTopBarZ = 9;
// A body without a fixture (a figure the catalogue lacks) is still picked
// within this distance of where it stands.
constexpr float kBodilessReach = 24;
constexpr float kSamePlace = 1.0f;

}  // namespace

FieldView* FieldView::create(int world) { return stage::createAutoreleased<FieldView>(world); }

FieldView::~FieldView() {
    if (controller_) controller_->unregisterObserver();
    Box2dController::destroy(controller_);
}

// Every armature a battle may show: its own and those of every figure and
// of the kinds' effects, as the loading screen registers a level's.
void registerBattleArmatures() {
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::getInstance();
    for (const std::string& file : ResourceManager::commonBattleFiles()) armatures.addArmatureFileInfo(file);
    std::vector<std::string> names = {"penmo0", "penmo1", "penmo2", "sting"};
    for (const auto& [figure, shape] : Box2dShapeManager::sharedInstance()->getShapes()) names.push_back(figure);
    for (const std::string& name : names) armatures.addArmatureFileInfo(ResourceManager::getDevilArmatureFile(name));
}

bool FieldView::init(int world) {
    if (!stage::Layer::init()) return false;
    Box2dShapeManager::sharedInstance()->init();
    registerBattleArmatures();
    if (stage::Armature* backdrop = Box2dMainLayer::createBackground(world)) addChild(backdrop, kBackdropZ);
    objectsLayer_ = stage::Layer::create();
    addChild(objectsLayer_, kObjectsZ);
    // The cannon stands still and its buttons sleep: the editor takes the touches.
    if (ArtilleryBatteryLayer* battery = ArtilleryBatteryLayer::create(false, kBulletLvse)) {
        addChild(battery, kBatteryZ);
        battery->pause();
    }
    if (stage::ui::Widget* bar = stage::ui::WidgetReader::widgetFromFile(Box2dMainLayer::kTopBarLayout)) {
        stage::ui::TouchGroup* group = stage::ui::TouchGroup::create();
        group->setPosition(GameGlobal::zeroPoint);
        group->setTouchEnabled(false);
        bar->setPosition({0, Box2dMainLayer::kTopBarY});
        group->addWidget(bar);
        addChild(group, kTopBarZ);
    }
    controller_ = Box2dController::create(battleContextOf(*GameManager::sharedManager()));
    controller_->registerObserver(this);
    return true;
}

void FieldView::show(const std::string& layoutText, const GameLevelData& record,
                     const std::vector<DraftObject>& objects) {
    clearObjects();
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    if (document->Parse(layoutText.c_str(), layoutText.size()) != tinyxml2::XML_SUCCESS) return;
    // The old document goes only once the controller reads the new one.
    controller_->setLevelDocument(document.get());
    expected_ = &objects;
    controller_->startLevel(&record);
    expected_ = nullptr;
    document_ = std::move(document);
}

void FieldView::clearObjects() {
    objectsLayer_->removeAllChildren();
    drawn_.clear();
    indexOf_.clear();
}

void FieldView::onCreateDevil(Box2dDevil* devil) { addObject(devil); }

void FieldView::onCreateBlock(Box2dBlock* block) { addObject(block); }

void FieldView::addObject(Box2dObject* object) {
    // The controller builds the objects in the layout's order and skips
    // none that the draft holds; an object is matched to the first draft
    // object of its kind standing where it stands, after the last match.
    std::size_t from = indexOf_.empty() ? 0 : indexOf_.back() + 1;
    const bool devil = object->getObjectType() == 1;
    const stage::Vec2 at = toFile(object->getPositionInBox2dWorld());
    std::size_t match = from;
    if (expected_) {
        for (std::size_t i = from; i < expected_->size(); ++i) {
            const DraftObject& o = (*expected_)[i];
            if ((o.kind() == DraftObjectKind::Devil) != devil) continue;
            if (std::fabs(o.position().x - at.x) <= kSamePlace && std::fabs(o.position().y - at.y) <= kSamePlace) {
                match = i;
                break;
            }
        }
    }
    objectsLayer_->addChild(object);
    drawn_.push_back(object);
    indexOf_.push_back(match);
}

std::optional<stage::Rect> FieldView::boundsOf(std::size_t object) const {
    auto found = std::find(indexOf_.begin(), indexOf_.end(), object);
    if (found == indexOf_.end()) return std::nullopt;
    const Box2dObject* drawn = drawn_[static_cast<std::size_t>(found - indexOf_.begin())];
    const b2Body* body = drawn->getBody();
    const stage::Vec2 at = drawn->getPositionInBox2dWorld();
    if (!body || !body->GetFixtureList()) {
        return stage::Rect{at.x - kBodilessReach, at.y - kBodilessReach, 2 * kBodilessReach, 2 * kBodilessReach};
    }
    b2AABB all;
    bool first = true;
    for (const b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body->GetTransform(), child);
            if (first) {
                all = box;
                first = false;
            } else {
                all.Combine(box);
            }
        }
    }
    return stage::Rect{all.lowerBound.x * PTM_RATIO, all.lowerBound.y * PTM_RATIO,
                       (all.upperBound.x - all.lowerBound.x) * PTM_RATIO,
                       (all.upperBound.y - all.lowerBound.y) * PTM_RATIO};
}

std::optional<std::size_t> FieldView::objectAt(const stage::Vec2& world) const {
    // The last drawn is on top.
    for (std::size_t i = indexOf_.size(); i-- > 0;) {
        std::optional<stage::Rect> box = boundsOf(indexOf_[i]);
        if (box && box->containsPoint(world)) return indexOf_[i];
    }
    return std::nullopt;
}

stage::Rect FieldView::canvas() { return GameGlobal::canvasRect(); }

stage::Vec2 FieldView::toFile(const stage::Vec2& world) {
    return world - GameGlobal::zeroPoint;
}

stage::Vec2 FieldView::toWindow(const stage::Vec2& file) {
    return file + GameGlobal::zeroPoint;
}

}  // namespace zavro::editor
