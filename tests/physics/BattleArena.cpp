/*
 * Plays scenario battles without a screen and keeps a log of what happened. The constructor puts
 * catalogues and pictures on disk, builds the stage and starts the level; tests then shoot and
 * step frames with run or runUntil. The stage answers through the observer callbacks, which give
 * new objects short names and turn reports into lines stamped with the current frame. The query
 * methods parse those lines again, so the "FRAME: text" form and the wording of the notes must
 * stay in step with them and with the tests.
 */
#include "BattleArena.h"

#include <gtest/gtest.h>

#include <numbers>
#include <set>
#include <sstream>

#include "data/GameLevelData.h"
#include "support/EncryptedFiles.h"

namespace zavro::testing {

namespace {

// Kind 1 splits into four, kind 2 into three; kind 7 has no record.
constexpr const char* kBulletCatalogue = R"(<bullets><bulletInfo>
  <bullet bulletType="0" bulletRadius="40" speedLoss="10"/>
  <bullet bulletType="1" bulletRadius="40" speedLoss="0" generateChildNum="4" bulletAngle="15"/>
  <bullet bulletType="2" bulletRadius="40" speedLoss="10" generateChildNum="3" bulletAngle="15"/>
  <bullet bulletType="3" bulletRadius="40" speedLoss="0"/>
  <bullet bulletType="4" bulletRadius="40" speedLoss="0"/>
  <bullet bulletType="5" bulletRadius="40" speedLoss="0"/>
  <bullet bulletType="6" bulletRadius="80" speedLoss="0"/>
  <bullet bulletType="8" bulletRadius="100" speedLoss="0"/>
</bulletInfo></bullets>)";

// Radii 1 m ("imp", "whale") and 5 m ("giant"); "crate" is a 2 m box.
constexpr const char* kShapeCatalogue = R"(<shapes><collide>
  <shape name="imp" width="64"/>
  <shape name="whale" width="64"/>
  <shape name="giant" width="320"/>
  <shape name="crate" width="64" height="64"/>
</collide></shapes>)";

}  // namespace

BattleArena::BattleArena(const std::string& objects, float dt,
                         const std::map<std::string, std::pair<int, int>>& pictures)
    : backend_(dt), objects_(objects) {
    test::writeEncrypted(assets_, "xml_data/setting.xml.en", kBulletCatalogue);
    test::writeEncrypted(assets_, "xml_data/ShapeSetting.xml.en", kShapeCatalogue);
    for (const auto& [name, size] : pictures) assets_.writePng(name, size.first, size.second);
    // The shape catalogue is read once per process; every arena offers the same.
    stage_ = std::make_unique<BattleStage>(this);
    // The level creates its devils and blocks during this call and reports them to the callbacks
    // below, so devil(0) or block(0) can be used as soon as the constructor returns.
    startLevel();
}

BattleArena::~BattleArena() = default;

// May be called again for a restart. The arena's lists, log and frame count carry on, so after
// restarting a level with one devil the new one is d1.
void BattleArena::startLevel() {
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    document->Parse(("<level><objects>" + objects_ + "</objects></level>").c_str());
    tinyxml2::XMLDocument record;
    record.Parse(R"(<level world_id="2" level_id="3"/>)");
    stage_->startLevel(*GameLevelData::createWithXMLItem(record.FirstChildElement()), std::move(document));
}

void BattleArena::run(unsigned frames) {
    for (unsigned i = 0; i < frames; ++i) {
        backend_.runFrames(1);
        // Counted after the frame has run, so a report from the very first frame carries 0 and one
        // from the 900th carries 899.
        ++frame_;
    }
}

// The condition is tested only after a frame: one that already holds still costs a frame, and a
// limit of 0 returns false without asking.
bool BattleArena::runUntil(const std::function<bool()>& done, unsigned maxFrames) {
    for (unsigned i = 0; i < maxFrames; ++i) {
        run(1);
        if (done()) return true;
    }
    return false;
}

void BattleArena::shoot(Box2dBulletType type, float degrees, stage::Vec2 from, bool yin) {
    stage_->controller().createBullet(type, yin, from, static_cast<float>(degrees * std::numbers::pi / 180));
}

bool BattleArena::isRegistered(const Box2dBullet* bullet) const {
    for (const auto& live : *stage_->controller().allBullets()) {
        if (live.get() == bullet) return true;
    }
    return false;
}

std::vector<std::string> BattleArena::texts() const {
    std::vector<std::string> out;
    // The prefix is all digits, so the first ": " is the one note() wrote: "12: hurt u0 d0" gives
    // "hurt u0 d0".
    for (const std::string& event : events_) out.push_back(event.substr(event.find(": ") + 2));
    return out;
}

int BattleArena::frameOf(const std::string& text) const {
    for (const std::string& event : events_) {
        std::size_t colon = event.find(": ");
        if (event.substr(colon + 2) == text) return std::stoi(event.substr(0, colon));
    }
    return -1;
}

// Picks the word that names the object that went: "dead u0 d1" gives d1, "explode u0" gives u0.
// Bullets share one set for both endings, so one that explodes and is also spent fails. "hurt" and
// "destroyed" may repeat and are skipped.
void BattleArena::expectEachReportedOnce() const {
    std::set<std::string> gone;
    for (const std::string& text : texts()) {
        std::istringstream words(text);
        std::string verb, first, second;
        words >> verb >> first >> second;
        std::string object;
        if (verb == "dead" || verb == "block") object = second;
        if (verb == "explode" || verb == "spent") object = first;
        if (object.empty()) continue;
        EXPECT_TRUE(gone.insert(object).second) << object << " reported twice";
    }
}

std::string BattleArena::id(const Box2dObject* object) const {
    auto found = ids_.find(object);
    return found == ids_.end() ? "null" : found->second;
}

void BattleArena::note(const std::string& text) { events_.push_back(std::to_string(frame_) + ": " + text); }

void BattleArena::onHitWall(const stage::Vec2&) { note("wall"); }

void BattleArena::onCreateDevil(Box2dDevil* devil) {
    ids_[devil] = "d" + std::to_string(devils_.size());
    // The kept reference lets tests inspect a devil the controller has dropped, and stops a later
    // object from taking its address, which is the key in ids_.
    devils_.emplace_back(devil);
}

void BattleArena::onCreateBlock(Box2dBlock* block) {
    ids_[block] = "b" + std::to_string(blocks_.size());
    blocks_.emplace_back(block);
}

void BattleArena::onCreateBullet(Box2dBullet* bullet) {
    ids_[bullet] = "u" + std::to_string(bullets_.size());
    bullets_.emplace_back(bullet);
    note("shot " + id(bullet));
}

void BattleArena::onAllObjectsCreated() { note("all created"); }

// The source can be a bomb as well as a bullet, and the count includes devils that were hurt but
// survived.
void BattleArena::onDestroyDevils(Box2dObject* source, int count) {
    note("destroyed " + id(source) + " " + std::to_string(count));
}

void BattleArena::onDevilHurt(Box2dBullet* bullet, Box2dDevil* devil) { note("hurt " + id(bullet) + " " + id(devil)); }

void BattleArena::onDevilDead(Box2dBullet* bullet, Box2dDevil* devil) {
    note("dead " + id(bullet) + " " + id(devil));
}

void BattleArena::onBlockDead(Box2dBullet* bullet, Box2dBlock* block) {
    note("block " + id(bullet) + " " + id(block));
}

void BattleArena::onBulletExplode(Box2dBullet* bullet) {
    note("explode " + id(bullet));
}

void BattleArena::onBulletDead(Box2dBullet* bullet, bool killed) {
    note("spent " + id(bullet) + (killed ? " killed" : " left"));
}

void BattleArena::onBombChainFinished() { note("chain end"); }

}  // namespace zavro::testing
