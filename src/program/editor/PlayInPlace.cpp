/*
 * Runs the draft as a real battle and brings the editor back afterwards. start hands the layout to
 * the game manager, builds the battle from the record and hangs a PlayInPlace node on it. That
 * node owns what the battle needs to outlive the switch of scenes, the editor and the record, and
 * answers the back key while it is on stage.
 */
#include "program/editor/PlayInPlace.h"

#include <tinyxml2.h>

#include "app/GameManager.h"
#include "battle/main/BattleNavigation.h"
#include "battle/main/Box2dMainScene.h"
#include "engine/director/Director.h"
#include "engine/sound/SoundEngine.h"
#include "program/editor/EditorScene.h"

namespace zavro::editor {

namespace {

constexpr int kOnTop = 1000;

}  // namespace

bool PlayInPlace::start(EditorScene& editor) {
    LevelDraft* draft = editor.draft();
    if (!draft) return false;
    // Takes the text from the draft in memory, so changes not yet saved are played too.
    const std::string text = draft->layoutText();
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    if (document->Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    GameManager* manager = GameManager::sharedManager();
    manager->clearPurchasedItems();
    manager->setCurrentLevelXMLDoc(std::move(document));
    std::shared_ptr<const GameLevelData> record = draft->record().game;
    Box2dMainScene* battle = Box2dMainScene::create(record.get());
    if (!battle) return false;
    PlayInPlace* play = stage::createAutoreleased<PlayInPlace>();
    play->editor_ = &editor;
    // The battle was given only a plain pointer to the record; this shared hold keeps the record
    // alive as long as the node.
    play->record_ = std::move(record);
    battle->addChild(play, kOnTop);
    // The battle's ways out lead back to the editor, which the battle keeps
    // (through this node) for as long as it runs.
    EditorScene* back = &editor;
    BattleNavigation::SceneMaker toEditor = [back](int) -> stage::Scene* { return back; };
    BattleNavigation::setLevelSceneMaker(toEditor);
    BattleNavigation::setWorldSceneMaker(toEditor);
    stage::Director::getInstance().replaceScene(battle);
    return true;
}

void PlayInPlace::onEnter() {
    stage::Node::onEnter();
    // Before the battle's panels, which ask for the back key as they open.
    stage::KeyboardDispatcher::getInstance().setFirstHandler(this);
}

void PlayInPlace::onExit() {
    stage::KeyboardDispatcher& keyboard = stage::KeyboardDispatcher::getInstance();
    // Clears the handler only if it is still this node, so one that another node has set since is
    // left in place.
    if (keyboard.firstHandler() == this) keyboard.setFirstHandler(nullptr);
    stage::Node::onExit();
}

bool PlayInPlace::onKeyPressed(const std::string& key) {
    // Other keys are reported as not handled.
    if (key != "Back") return false;
    backToEditor();
    return true;
}

void PlayInPlace::backToEditor() {
    stage::SoundEngine::getInstance().stopBackgroundMusic();
    stage::Director::getInstance().replaceScene(editor_.get());
}

}  // namespace zavro::editor
