#pragma once
// FieldView: the playfield of the level being edited, drawn as the battle
// draws it: the world's backdrop, the battle's top bar and cannon, and the
// devils and blocks built by the battle's own physics controller from the
// draft's layout (standing still: the controller never ticks here, so
// routes and circles do not run). The view is a full-window layer at the
// origin, as the battle's, so the objects stand where the battle puts
// them: at their file position plus the design canvas's origin.
//
// show() builds the objects again from the draft's objects; each drawn
// object is known by the index of its draft object, which hit tests and
// outlines use.
#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Layer.h"
#include "physics/Box2dControllerObserver.h"
#include "program/editor/DraftObject.h"

namespace tinyxml2 {
class XMLDocument;
}

namespace zavro {
class Box2dController;
class Box2dObject;
}

namespace zavro::editor {

class FieldView : public stage::Layer, public Box2dControllerObserver {
public:
    // `world`: the level's world, whose backdrop and walls it shows.
    static FieldView* create(int world);
    ~FieldView() override;
    using stage::Layer::init;
    bool init(int world);

    // `layoutText`: the draft's layout as saved (the controller reads the
    // document as the game does); `objects`: the draft's objects in order.
    void show(const std::string& layoutText, const GameLevelData& record, const std::vector<DraftObject>& objects);

    // The topmost drawn object under a window point.
    std::optional<std::size_t> objectAt(const stage::Vec2& world) const;
    // Where the object's body stands, as an upright window rectangle.
    std::optional<stage::Rect> boundsOf(std::size_t object) const;
    // The canvas's part of the window, and the conversions between window
    // points and the layout file's coordinates.
    static stage::Rect canvas();
    static stage::Vec2 toFile(const stage::Vec2& world);
    static stage::Vec2 toWindow(const stage::Vec2& file);

    void onHitWall(const stage::Vec2&) override {}
    void onCreateDevil(Box2dDevil* devil) override;
    void onCreateBlock(Box2dBlock* block) override;
    void onCreateBullet(Box2dBullet*) override {}
    void onAllObjectsCreated() override {}
    void onDestroyDevils(Box2dObject*, int) override {}
    void onDevilHurt(Box2dBullet*, Box2dDevil*) override {}
    void onDevilDead(Box2dBullet*, Box2dDevil*) override {}
    void onBlockDead(Box2dBullet*, Box2dBlock*) override {}
    void onBulletExplode(Box2dBullet*) override {}
    void onBulletDead(Box2dBullet*, bool) override {}
    void onBombChainFinished() override {}

private:
    void addObject(Box2dObject* object);
    void clearObjects();

    Box2dController* controller_ = nullptr;  // owned
    std::unique_ptr<tinyxml2::XMLDocument> document_;
    stage::Layer* objectsLayer_ = nullptr;
    // The drawn objects in creation order, and the draft index of each.
    std::vector<Box2dObject*> drawn_;
    std::vector<std::size_t> indexOf_;
    const std::vector<DraftObject>* expected_ = nullptr;
};

}  // namespace zavro::editor
