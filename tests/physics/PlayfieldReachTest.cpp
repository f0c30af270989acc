// How far a layout's objects reach, against the bodies of a real battle.
#include "physics/PlayfieldReach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <box2d/box2d.h>
#include <tinyxml2.h>

#include "BattleArena.h"
#include "data/Box2dShapeManager.h"
#include "data/PhysicsUnits.h"

namespace zavro {
namespace {

// 128 x 24 and 28 x 28 pixels: the box's body is about 138 x 26.
const std::map<std::string, std::pair<int, int>> kPictures = {{"GameImages/blocks/bar.png", {128, 24}},
                                                              {"GameImages/blocks/dot.png", {28, 28}}};

// Wraps one element in the two levels readLayoutObjects() looks through. The result is
// dereferenced unchecked, so the element must yield an object. It is returned by value, as the
// document and the list end with this call.
LayoutObject objectOf(const std::string& element) {
    tinyxml2::XMLDocument document;
    document.Parse(("<l><o>" + element + "</o></l>").c_str());
    return readLayoutObjects(&document)->front();
}

// The union of the body's boxes where it stood, frame after frame.
class Seen {
public:
    // Takes the body's present pose, so a turned box counts with its turned corners, and converts
    // metres to pixels. Child 0 is the whole of a circle or polygon. For a polygon the box also
    // includes the shape's thin skin.
    void add(const b2Body& body) {
        for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
            b2AABB box;
            f->GetShape()->ComputeAABB(&box, body.GetTransform(), 0);
            minX_ = std::min(minX_, box.lowerBound.x * PTM_RATIO);
            minY_ = std::min(minY_, box.lowerBound.y * PTM_RATIO);
            maxX_ = std::max(maxX_, box.upperBound.x * PTM_RATIO);
            maxY_ = std::max(maxY_, box.upperBound.y * PTM_RATIO);
        }
    }
    stage::Rect rect() const { return {minX_, minY_, maxX_ - minX_, maxY_ - minY_}; }

private:
    // Starts inside out, so that the first box replaces all four bounds. Until then rect() has a
    // negative size.
    float minX_ = 1e9f, minY_ = 1e9f, maxX_ = -1e9f, maxY_ = -1e9f;
};

void expectNear(const stage::Rect& reach, const stage::Rect& seen, float slack) {
    EXPECT_NEAR(reach.minX(), seen.minX(), slack);
    EXPECT_NEAR(reach.minY(), seen.minY(), slack);
    EXPECT_NEAR(reach.maxX(), seen.maxX(), slack);
    EXPECT_NEAR(reach.maxY(), seen.maxY(), slack);
}

// Checks a forecast against a simulation: objectReach() works from the layout element and the
// shape catalogue alone, while Seen gathers where the battle really put the body made from the
// same element.
TEST(PlayfieldReach, HoldsEveryPlaceTheBattleTakesTheBodyTo) {
    struct Case {
        const char* what;
        std::string element;
        unsigned frames;  // long enough for the whole motion
    };
    // The long bar tells the cases apart. Turned by 90 degrees, its half extents of about 69 x 13
    // change places, reaching 13 pixels sideways and 69 up. Turning on the spot, its corners sweep
    // a circle, half a diagonal or about 70 pixels each way.
    const Case cases[] = {
        {"a devil", R"(<collide px="100" py="300" collideName="crate" isYing="0"/>)", 2},
        {"a block at rest on its route", R"(<block blockName="bar" px="300" py="300" blockType="0" roadLinkPoints="100_300;500_600"/>)", 60},
        {"a block on an open route", R"(<block blockName="bar" px="300" py="300" blockType="0" blockSpeed="240" roadLinkPoints="100_300;500_300;500_600"/>)", 360},
        {"a block on a closed route", R"(<block blockName="bar" px="300" py="300" blockType="0" blockSpeed="240" roadLinkPoints="200_400;400_500;300_250" roadLoop="1"/>)", 360},
        {"a block circling upright", R"(<block blockName="bar" px="300" py="400" blockType="0" blockSpeed="60" center="300_300" rotate="0"/>)", 200},
        {"a block turning with its circle", R"(<block blockName="bar" px="300" py="400" blockType="0" blockSpeed="60" center="300_300" clockwise="1"/>)", 200},
        {"a block turning on the spot", R"(<block blockName="bar" px="300" py="300" blockType="0" blockSpeed="60" center="300_300"/>)", 200},
        {"a round block circling", R"(<block blockName="dot" px="250" py="300" blockType="4" blockSpeed="60" center="300_300"/>)", 200},
        {"a turned block", R"(<block blockName="bar" px="300" py="300" blockType="0" blockAngel="90"/>)", 2},
        {"a block turned a little", R"(<block blockName="bar" px="300" py="300" blockType="0" blockAngel="30"/>)", 2},
        {"a turned block on a route", R"(<block blockName="bar" px="300" py="300" blockType="0" blockAngel="60" blockSpeed="240" roadLinkPoints="100_300;500_300"/>)", 360},
        {"a turned block circling upright", R"(<block blockName="bar" px="300" py="400" blockType="0" blockAngel="90" blockSpeed="60" center="300_300" rotate="0"/>)", 200},
        {"a turned block turning with its circle", R"(<block blockName="bar" px="300" py="400" blockType="0" blockAngel="45" blockSpeed="60" center="300_300"/>)", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::BattleArena arena(c.element, 1.0f / 60, kPictures);
        // A devil or a block is told by how the element begins; each arena holds a single object,
        // so its index is 0.
        const b2Body* body = c.element.rfind("<collide", 0) == 0 ? arena.devil(0)->getBody() : arena.block(0)->getBody();
        ASSERT_NE(body, nullptr);
        Seen seen;
        for (unsigned frame = 0; frame < c.frames; ++frame) {
            // Recorded before the frame runs, so the starting place counts too.
            seen.add(*body);
            arena.run(1);
        }
        const std::optional<stage::Rect> reach = objectReach(objectOf(c.element), *Box2dShapeManager::sharedInstance());
        ASSERT_TRUE(reach);
        // Every place is inside; the frames, a few pixels apart, miss little.
        expectNear(*reach, seen.rect(), 2.5f);
        // The check above would also pass a reach up to 2.5 pixels too small. These four forbid
        // that, leaving 0.01 for rounding, while the one above keeps the reach from being too
        // generous.
        EXPECT_LE(reach->minX(), seen.rect().minX() + 0.01f);
        EXPECT_LE(reach->minY(), seen.rect().minY() + 0.01f);
        EXPECT_GE(reach->maxX(), seen.rect().maxX() - 0.01f);
        EXPECT_GE(reach->maxY(), seen.rect().maxY() - 0.01f);
    }
}

TEST(PlayfieldReach, ObjectsWithoutAKnownBodyHaveNoReach) {
    // Not played, but it must live through the test: it writes the asset root that the shape
    // catalogue comes from.
    testing::BattleArena arena("", 1.0f / 60, kPictures);  // the catalogue of the arenas
    // In turn: a name the catalogue lacks, a known name without its px, and a block without a
    // name. Each is still read as an object, but yields an empty reach.
    for (const char* element : {R"(<collide px="100" py="300" collideName="nobody" isYing="0"/>)",
                                R"(<collide py="300" collideName="imp" isYing="0"/>)",
                                R"(<block px="300" py="300" blockType="0"/>)"}) {
        EXPECT_FALSE(objectReach(objectOf(element), *Box2dShapeManager::sharedInstance())) << element;
    }
}

TEST(PlayfieldReach, NamesTheObjectsThatPassAnEdge) {
    testing::BattleArena arena("", 1.0f / 60, kPictures);
    tinyxml2::XMLDocument document;
    // imp: a circle of 32 pixels; bar: half extents of about 69 x 13.
    document.Parse(R"(<l><o>
        <collide px="320" py="500" collideName="imp" isYing="0"/>
        <collide px="320" py="768" collideName="imp" isYing="0"/>
        <collide px="320" py="769" collideName="imp" isYing="0"/>
        <collide px="31" py="500" collideName="imp" isYing="0"/>
        <collide px="320" py="500" collideName="nobody" isYing="0"/>
        <block blockName="bar" px="320" py="260" blockType="0"/>
        <block blockName="bar" px="320" py="500" blockType="0" blockSpeed="50" roadLinkPoints="320_500;600_500"/>
        <block blockName="bar" px="320" py="500" blockType="0" roadLinkPoints="320_500;600_500"/>
        <block blockName="dot" px="320" py="300" blockType="4" blockSpeed="50" center="320_350"/>
    </o></l>)");
    const std::vector<LayoutObject> objects = *readLayoutObjects(&document);
    // Spans x 0 to 640 and y 200 to 800. With a radius of 32, the imp at y 768 just touches the
    // top edge and passes, the one at 769 is over by 1, and the one at x 31 is over the left edge
    // by 1.
    const stage::Rect playfield{0, 200, 640, 600};
    std::vector<std::string> names;
    for (const ObjectOutside& object : objectsOutside(objects, *Box2dShapeManager::sharedInstance(), playfield)) {
        names.push_back(object.name);
    }
    // Half a pixel past an edge is not seen.
    EXPECT_EQ(names, (std::vector<std::string>{"devil 3", "devil 4", "block 2"}));
    // Copied out, since the list it comes from ends with this statement.
    const ObjectOutside first = objectsOutside(objects, *Box2dShapeManager::sharedInstance(), playfield).front();
    EXPECT_EQ(first.position, stage::Vec2(320, 769));
    EXPECT_FLOAT_EQ(first.reach.maxY(), 801);
    EXPECT_FLOAT_EQ(first.overshoot.top, 1);
    EXPECT_EQ(first.overshoot.left + first.overshoot.right + first.overshoot.bottom, 0);
}

}  // namespace
}  // namespace zavro
