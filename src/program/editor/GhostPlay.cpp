/*
 * Replays a play script in a headless run of the program and records what the battle shows frame
 * by frame: the score, the bullets' paths and where devils vanish. recordGhost parses the script
 * and hands it to a GhostFeed, which the run asks for its commands. The feed cuts waits into
 * single frames so that it can sample the battle before each of them. Two further functions turn
 * the trails into JSON and back, the reader refusing input that is not of the expected form.
 */
#include "program/editor/GhostPlay.h"

#include <map>
#include <sstream>

#include "app/DesignCanvas.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/main/Box2dMainScene.h"
#include "engine/base/EngineEvents.h"
#include "engine/director/Director.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "program/Options.h"
#include "program/ProgramRun.h"
#include "program/ScriptFeed.h"

namespace zavro::editor {

namespace {

// A play's check comes within a few seconds of its last command.
constexpr unsigned long kFramesAfterScript = 900;

// The trails hold layout coordinates, not window ones, so they do not depend on where the canvas's
// origin lies.
stage::Vec2 onLayout(stage::Vec2 world) { return world - DesignCanvas::zeroPoint; }

// Feeds the script one frame at a time and looks at the battle before each.
class GhostFeed : public ScriptFeed {
public:
    // The listener holds this, so the feed must stay where it is while it is registered; the
    // destructor takes the listener away again.
    explicit GhostFeed(std::vector<stage::Command> commands) : commands_(std::move(commands)) {
        stage::EngineEvents::setListener([this](const std::string& kind, const nlohmann::json&) {
            if (kind == "check") checked_ = true;
        });
    }
    ~GhostFeed() override { stage::EngineEvents::setListener(nullptr); }

    // Gives one command a call. Commands other than waits pass straight through without a sample,
    // so several of them between two waits fall in the same frame. A wait of 3 becomes three
    // one-frame waits, each after a look: waited_ counts 1, 2, 3 and the third call moves next_
    // on.
    std::vector<stage::Command> more() override {
        if (next_ < commands_.size() && commands_[next_].kind != stage::CommandKind::Wait) return {commands_[next_++]};
        if (next_ < commands_.size()) {
            if (++waited_ >= commands_[next_].frames) {
                ++next_;
                waited_ = 0;
                // A wait of 0 frames must not cost a frame, so the next command is fetched at
                // once. next_ has already moved on, hence the index less one.
                if (commands_[next_ - 1].frames == 0) return more();
            }
        } else if (checked_ || ++after_ > kFramesAfterScript) {
            // One last sample records the state after the final frame. It comes once a check has
            // been reported, or after 900 extra frames without one.
            look();
            return {};
        }
        look();
        stage::Command wait;
        wait.kind = stage::CommandKind::Wait;
        wait.frames = 1;
        return {wait};
    }

    // Callable on an rvalue only, as it empties the feed.
    GhostTrails trails() && { return std::move(trails_); }

private:
    void look() {
        auto* scene = dynamic_cast<Box2dMainScene*>(stage::Director::getInstance().getRunningScene());
        Box2dMainLayer* battle = scene ? scene->getMainLayer() : nullptr;
        const Box2dController* controller = battle ? battle->getController() : nullptr;
        // Each look adds exactly one score, so the count before the push is this frame's number.
        // Looks outside a battle add a 0, which keeps the numbering in step.
        const unsigned long frame = trails_.scores.size();
        trails_.scores.push_back(battle ? battle->getScore() : 0);
        // Leaving here keeps devils_ as it was, so devils are not taken for killed merely because
        // there is no battle to look at.
        if (!controller) return;
        if (const auto* bullets = controller->allBullets()) {
            for (const auto& bullet : *bullets) {
                // The serial ties a bullet to one trail across frames. A new one gets the index
                // that the push below fills; a known one keeps its index and only its path grows.
                auto [at, fresh] = bulletIndex_.try_emplace(bullet->getSerial(), trails_.bullets.size());
                if (fresh) trails_.bullets.push_back({static_cast<int>(bullet->getType()), frame, {}});
                trails_.bullets[at->second].path.push_back(onLayout(bullet->getPositionInBox2dWorld()));
            }
        }
        std::map<std::uint64_t, GhostKill> standing;
        if (const auto* devils = controller->allDevils()) {
            for (const auto& devil : *devils) {
                standing[devil->getSerial()] = {frame, devil->getType(), onLayout(devil->getPositionInBox2dWorld())};
            }
        }
        // A devil that stood at the last look and is missing now counts as a kill. Its place is
        // the last one seen: if it stood at frame 41 and is gone at 42, the kill has frame 42 and
        // the position of frame 41.
        for (const auto& [serial, seen] : devils_) {
            if (!standing.count(serial)) trails_.kills.push_back({frame, seen.kind, seen.at});
        }
        devils_ = std::move(standing);
    }

    std::vector<stage::Command> commands_;
    std::size_t next_ = 0;
    unsigned long waited_ = 0;
    unsigned long after_ = 0;
    bool checked_ = false;
    GhostTrails trails_;
    std::map<std::uint64_t, std::size_t> bulletIndex_;
    std::map<std::uint64_t, GhostKill> devils_;
};

nlohmann::json pointJson(stage::Vec2 p) { return nlohmann::json::array({p.x, p.y}); }

std::optional<stage::Vec2> pointFrom(const nlohmann::json& json) {
    if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) return std::nullopt;
    return stage::Vec2(json[0].get<float>(), json[1].get<float>());
}

// Takes integers only: 3 passes, while 3.0, a string or a missing key gives false and leaves out
// unchanged.
template <typename Number>
bool numberFrom(const nlohmann::json& object, const char* name, Number& out) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_number_integer()) return false;
    out = found->get<Number>();
    return true;
}

}  // namespace

// The seed and the date are fixed so that they do not vary from one replay to the next. The date
// goes through parseOptions to get the same form as one given on the command line.
ProgramOptions playRunOptions(int world, int level, const std::string& assets) {
    ProgramOptions o;
    o.display = Display::Headless;
    o.level = LevelChoice{world, level};
    o.store = ":memory:";
    o.assets = assets;
    o.seed = kPlaySeed;
    o.today = parseOptions({"--today", kPlayToday}).options.today;
    return o;
}

std::optional<GhostTrails> recordGhost(const GhostSettings& settings, std::string& error) {
    std::string text;
    // One script entry a line, so the line number in a parse error points at the entry, provided
    // no entry holds a line break itself.
    for (const std::string& line : settings.script) text += line + "\n";
    stage::ParsedScript parsed = stage::parseScript(text);
    if (parsed.error) {
        error = "the play's line " + std::to_string(parsed.error->line) + ": " + parsed.error->message;
        return std::nullopt;
    }
    const ProgramOptions o = playRunOptions(settings.world, settings.level, settings.assets);
    // Made before the run starts, so its listener is already in place for the run's events. Being
    // local, it removes the listener on the failing path as well.
    GhostFeed feed(std::move(parsed.commands));
    std::ostringstream err;
    if (runProgram(o, err, &feed) != 0) {
        error = "the replay failed: " + err.str();
        return std::nullopt;
    }
    return std::move(feed).trails();
}

// The keys written here are the ones ghostFromJson asks for; change both together.
nlohmann::json ghostJson(const GhostTrails& trails) {
    nlohmann::json bullets = nlohmann::json::array();
    for (const GhostBullet& b : trails.bullets) {
        nlohmann::json path = nlohmann::json::array();
        for (const stage::Vec2& p : b.path) path.push_back(pointJson(p));
        bullets.push_back({{"kind", b.kind}, {"firstFrame", b.firstFrame}, {"path", path}});
    }
    nlohmann::json kills = nlohmann::json::array();
    for (const GhostKill& k : trails.kills) kills.push_back({{"frame", k.frame}, {"kind", k.kind}, {"at", pointJson(k.at)}});
    return {{"scores", trails.scores}, {"bullets", bullets}, {"kills", kills}};
}

// All or nothing: one bad score, bullet, point or kill rejects the whole. Empty arrays are
// accepted, and unknown keys are ignored.
std::optional<GhostTrails> ghostFromJson(const nlohmann::json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto scores = json.find("scores");
    const auto bullets = json.find("bullets");
    const auto kills = json.find("kills");
    if (scores == json.end() || !scores->is_array() || bullets == json.end() || !bullets->is_array() ||
        kills == json.end() || !kills->is_array()) {
        return std::nullopt;
    }
    GhostTrails trails;
    for (const nlohmann::json& score : *scores) {
        if (!score.is_number_integer()) return std::nullopt;
        trails.scores.push_back(score.get<int>());
    }
    for (const nlohmann::json& b : *bullets) {
        GhostBullet bullet;
        // The order of the tests matters: b["path"] on a const object may only be read once
        // contains has found the key.
        if (!b.is_object() || !numberFrom(b, "kind", bullet.kind) || !numberFrom(b, "firstFrame", bullet.firstFrame) ||
            !b.contains("path") || !b["path"].is_array()) {
            return std::nullopt;
        }
        for (const nlohmann::json& p : b["path"]) {
            std::optional<stage::Vec2> point = pointFrom(p);
            if (!point) return std::nullopt;
            bullet.path.push_back(*point);
        }
        trails.bullets.push_back(std::move(bullet));
    }
    for (const nlohmann::json& k : *kills) {
        GhostKill kill;
        // An entry that is no object ends up without a point, so the next line rejects it before
        // its numbers are read.
        std::optional<stage::Vec2> at = k.is_object() && k.contains("at") ? pointFrom(k["at"]) : std::nullopt;
        if (!at || !numberFrom(k, "frame", kill.frame) || !numberFrom(k, "kind", kill.kind)) return std::nullopt;
        kill.at = *at;
        trails.kills.push_back(kill);
    }
    return trails;
}

}  // namespace zavro::editor
