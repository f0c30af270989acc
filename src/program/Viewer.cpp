/*
 * Puts one asset file on a 640 x 960 canvas, choosing how to show it from its extension and, for
 * JSON, from its top-level keys. kindOf makes that choice for both public functions: canView turns
 * it into a yes or a reason, makeViewerScene into a scene filled by the matching helper. The scene
 * is built in one go; later changes come from callbacks, such as the chained layout actions and
 * the clock of a playing sound. makeViewerScene does not check that the file exists, so canView
 * belongs before it.
 */
#include "program/Viewer.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundEngine.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/LayoutTimelineReader.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/WidgetReader.h"

namespace zavro {

namespace {

using nlohmann::json;

// Positions below are worked out from this size, with y growing upwards: the title sits near the
// top at kHeight - 30.
constexpr float kWidth = 640;
constexpr float kHeight = 960;

enum class Kind { None, Layout, Armatures, Particles, Picture, Sound };

// Lower case, so that .PNG and .ExportJson match the literals in kindOf. The unsigned char
// parameter matters: std::tolower is undefined for most negative values, which a plain char can
// hold.
std::string lowerExtension(const std::string& file) {
    std::string extension = std::filesystem::path(file).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// With exceptions turned off, text that does not parse gives a discarded value instead of a throw;
// that is no object, so kindOf answers None for it.
json readJson(const std::string& file) {
    return json::parse(stage::FileUtils::getString(file), nullptr, false);
}

Kind kindOf(const std::string& file) {
    std::string extension = lowerExtension(file);
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") return Kind::Picture;
    if (extension == ".plist") return Kind::Particles;
    if (extension == ".mp3" || extension == ".wav" || extension == ".ogg") return Kind::Sound;
    if (extension != ".json" && extension != ".exportjson") return Kind::None;
    // JSON files are told apart by content, so they are read here; the kinds above are settled by
    // extension alone, without opening the file.
    json document = readJson(file);
    if (!document.is_object()) return Kind::None;
    // Asked first: a document holding both keys counts as an armature file.
    if (document.contains("armatures")) return Kind::Armatures;
    if (document.contains("root")) return Kind::Layout;
    return Kind::None;
}

// The names listed under `list` in a document: {"list": [{"name": ...}]}.
std::vector<std::string> names(const json& document, const char* list) {
    // A missing list gives an empty result, and entries without a non-empty string as name are
    // passed over.
    std::vector<std::string> found;
    auto entries = document.find(list);
    if (entries == document.end() || !entries->is_array()) return found;
    for (const json& entry : *entries) {
        if (!entry.is_object()) continue;
        auto name = entry.find("name");
        if (name != entry.end() && name->is_string() && !name->get<std::string>().empty()) {
            found.push_back(name->get<std::string>());
        }
    }
    return found;
}

class ViewerScene : public stage::Scene {
public:
    static ViewerScene* create() { return stage::createAutoreleased<ViewerScene>(); }
};

// Plays the layout's actions one after another, round and round.
void playInTurn(const std::string& file, std::vector<std::string> actions, std::size_t next) {
    if (actions.empty()) return;
    // The remainder wraps the growing index: with three actions, 2 picks the third and 3 the first
    // again. The empty list has to be gone by now, since a remainder by zero is undefined.
    const std::string name = actions[next % actions.size()];
    // The callback holds copies, so it does not depend on this call's locals when it starts the
    // next action.
    stage::ui::LayoutActionManager::getInstance().playAction(
        file, name, false, [file, actions, next] { playInTurn(file, actions, next + 1); });
}

void showLayout(stage::Node& canvas, const std::string& file, const std::string& animation) {
    stage::ui::Widget* root = stage::ui::WidgetReader::widgetFromFile(file);
    // A layout that yields no widget adds nothing here; the scene still gets its background and
    // title.
    if (!root) return;
    auto* group = stage::ui::TouchGroup::create();
    group->addWidget(root);
    canvas.addChild(group);
    std::vector<std::string> actions;
    for (const auto& timeline : stage::ui::readLayoutTimelines(readJson(file), [](const std::string& s) { return s; })) {
        actions.push_back(timeline.name);
    }
    // A named action loops by itself and needs no callback to go on.
    if (!animation.empty()) {
        stage::ui::LayoutActionManager::getInstance().playAction(file, animation, true, {});
    } else {
        playInTurn(file, actions, 0);
    }
}

void showArmatures(stage::Node& canvas, const std::string& file, const std::string& animation) {
    // The file is registered before its armatures are created by name below.
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file);
    std::vector<std::string> armatures = names(readJson(file), "armatures");
    // One more gap than armatures keeps them off the edges: two stand at about 213 and 427, a
    // single one at 320. The added 1 also keeps the divisor above zero for an empty list.
    float step = kWidth / static_cast<float>(armatures.size() + 1);
    for (std::size_t i = 0; i < armatures.size(); ++i) {
        stage::Armature* armature = stage::Armature::create(armatures[i]);
        armature->setPosition(step * static_cast<float>(i + 1), kHeight / 2);
        canvas.addChild(armature);
        // Without a requested animation the armature falls back on its first movement; with no
        // data or no movements, nothing is played.
        std::string play = animation;
        if (play.empty() && armature->getArmatureData() && !armature->getArmatureData()->movements.empty()) {
            play = armature->getArmatureData()->movements.front().name;
        }
        if (!play.empty()) armature->getAnimation()->play(play, 1);
        stage::Label* name = stage::Label::create(armatures[i], 18);
        name->setPosition(step * static_cast<float>(i + 1), kHeight / 2 - 140);
        canvas.addChild(name);
    }
}

void showPicture(stage::Node& canvas, const std::string& file) {
    stage::Sprite* sprite = stage::Sprite::create(file);
    const stage::Size& size = sprite->getContentSize();
    // The smallest ratio wins, so the picture fits inside 600 x 840, and the 1 keeps small ones at
    // their own size: 1200 x 840 gives min(1, 0.5, 1) = 0.5. The inner max avoids dividing by a
    // zero size.
    float fit = std::min({1.0f, (kWidth - 40) / std::max(size.width, 1.0f), (kHeight - 120) / std::max(size.height, 1.0f)});
    sprite->setScale(fit);
    sprite->setPosition(kWidth / 2, kHeight / 2);
    canvas.addChild(sprite);
}

// "m:ss" of whole seconds.
std::string clockText(float seconds) {
    // The fraction is cut off, not rounded: 65.9 becomes 65 and then "1:05", with a zero put
    // before the single digit.
    const int whole = static_cast<int>(seconds);
    const std::string secs = std::to_string(whole % 60);
    return std::to_string(whole / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
}

void playSound(stage::Node& canvas, const std::string& file) {
    stage::SoundEngine::getInstance().playBackgroundMusic(file, true);
    stage::Label* time = stage::Label::create("Playing " + clockText(0), 48);
    time->setPosition(kWidth / 2, kHeight / 2);
    time->enableOutline({0, 0, 0, 255}, 3);
    canvas.addChild(time);
    // The time the music has played: the frames' time, looped or not.
    auto played = std::make_shared<float>(0.0f);
    // The callback outlives this function, so the count lives in a shared_ptr; copies of the
    // lambda add to the same float.
    time->scheduleCallback(
        [time, played](float dt) {
            *played += dt;
            time->setString("Playing " + clockText(*played));
        },
        "clock", 0);
}

}  // namespace

bool canView(const std::string& file, std::string& why) {
    // A missing file is checked first, so it gets its own message instead of being called an
    // unknown kind. `why` is written only on refusal.
    if (!stage::FileUtils::isFileExist(file)) {
        why = "no such file: " + file;
        return false;
    }
    if (kindOf(file) == Kind::None) {
        why = "cannot view " + file + ": not a widget layout, an armature file, a particle plist, a picture or a sound";
        return false;
    }
    return true;
}

stage::Scene* makeViewerScene(const std::string& file, const std::string& animation) {
    Kind kind = kindOf(file);
    if (kind == Kind::None) return nullptr;
    ViewerScene* scene = ViewerScene::create();
    scene->addChild(stage::ColorLayer::create({24, 28, 48, 255}));
    switch (kind) {
        case Kind::Layout: showLayout(*scene, file, animation); break;
        case Kind::Armatures: showArmatures(*scene, file, animation); break;
        case Kind::Particles: {
            stage::ParticleSystem* particles = stage::ParticleSystem::create(file);
            particles->setPosition(kWidth / 2, kHeight / 2);
            scene->addChild(particles);
            break;
        }
        case Kind::Picture: showPicture(*scene, file); break;
        case Kind::Sound: playSound(*scene, file); break;
        // Not reached, as None returned above; it keeps the switch complete over Kind.
        case Kind::None: break;
    }
    stage::Label* title = stage::Label::create(std::filesystem::path(file).filename().string(), 22);
    title->setPosition(kWidth / 2, kHeight - 30);
    title->enableOutline({0, 0, 0, 255}, 2);
    // The explicit order 10 keeps the name in front of the asset, whose nodes are added without
    // one.
    scene->addChild(title, 10);
    return scene;
}

}  // namespace zavro
