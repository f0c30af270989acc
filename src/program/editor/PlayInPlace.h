#pragma once
// PlayInPlace: the level being edited, played in the real battle in the
// editor's window. The draft's layout becomes the game manager's level
// document and its record the battle's, with no items bought, and the
// battle scene takes over at once, the field where the editor shows it.
// The back key (Escape) brings the editor back as it was, and so does
// leaving the battle by its own buttons (home, the world map); P still
// opens the battle's pause menu.
#include <memory>

#include "engine/base/RefPtr.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/scene/Node.h"

namespace stage {
class Scene;
}

namespace zavro {
class GameLevelData;
}

namespace zavro::editor {

class EditorScene;

class PlayInPlace : public stage::Node, public stage::KeyboardHandler {
public:
    // Runs the battle of the editor's draft; false when it cannot be made.
    static bool start(EditorScene& editor);

    void onEnter() override;
    void onExit() override;
    bool onKeyPressed(const std::string& key) override;

private:
    void backToEditor();

    stage::RefPtr<EditorScene> editor_;
    std::shared_ptr<const GameLevelData> record_;
};

}  // namespace zavro::editor
