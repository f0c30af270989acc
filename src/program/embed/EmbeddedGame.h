#pragma once
// EmbeddedGame: the whole game inside a host application that owns the
// frame loop and the screen (a JVM through JNI, a phone app's render
// thread). The host starts it with its frame size, the asset folder and a
// store folder, then steps one frame at a time with the frame's time and
// hands over the pixels each frame is drawn into; touches, the back key and
// the trips to the background come from the host as they happen. The game
// starts as the program does (the launch check, the account, the main menu
// or a level's loading screen) on the host the process installed (the JNI
// library installs one when a JVM loads it). The store (settings.db) and the
// analytics log (analytics.jsonl) live in the store folder.
//
// One game a process, as the engine holds one director: a second start
// while a game runs fails. Not thread-safe: the host calls it from one
// thread at a time; the host's callbacks (ZavroCallNative) may come from
// any thread and are applied at the start of the next frame.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "program/Options.h"

namespace stage {
class Application;
class OffscreenTarget;
}  // namespace stage

namespace zavro {

struct EmbedSettings {
    int width = 0;  // the frame, in pixels
    int height = 0;
    std::string assets;    // the asset folder
    std::string storeDir;  // made when missing
    // Straight into a level's loading screen instead of the main menu.
    std::optional<LevelChoice> firstLevel;
    // Hears what the player's host should log: files the launch cannot
    // read, store problems. May be empty.
    std::function<void(const std::string&)> report;
};

class EmbeddedGame {
public:
    static constexpr const char* kStoreFile = "settings.db";
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    // The longest frame time a step passes on, in seconds, as in the desktop
    // window: after a stall the battle goes on where it was rather than
    // leaping ahead.
    static constexpr float kLongestFrame = 0.1f;

    // Null, with `error` saying why, when the game cannot start: a frame of
    // no pixels, no asset folder, a store folder that cannot be made, no
    // font, a level that cannot be played, or a game already running.
    static std::unique_ptr<EmbeddedGame> start(const EmbedSettings& settings, std::string& error);
    // Stops: the answers the host sent since the last frame are applied,
    // the game goes away and the store is flushed.
    ~EmbeddedGame();
    EmbeddedGame(const EmbeddedGame&) = delete;
    EmbeddedGame& operator=(const EmbeddedGame&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixels a frame fills: width() * height().
    std::size_t pixelCount() const;

    // One frame of `dt` seconds (one not finite or below 0 counts as 0, one
    // beyond kLongestFrame as that), drawn into `pixels` when given:
    // pixelCount() pixels, 32-bit ARGB (alpha in the top byte, opaque) in the
    // machine's order, rows from the top, row stride the width. In the
    // background no time passes and the last frame is handed out again.
    // False once the game has asked to end (the player left from the main
    // menu): the host should then stop it.
    bool step(float dt, std::uint32_t* pixels);

    // A touch at a frame pixel (origin top-left), reaching the game at the
    // start of the next frame.
    void touch(stage::TouchPhase phase, int id, float x, float y);
    void back();
    // Each only when the game is not there already.
    void enterBackground();
    void enterForeground();

private:
    EmbeddedGame(const EmbedSettings& settings, std::unique_ptr<stage::Application> application);
    void stop();

    int width_;
    int height_;
    std::function<void(const std::string&)> report_;
    std::unique_ptr<stage::Application> application_;
    stage::HeadlessBackend frames_;
    std::unique_ptr<stage::OffscreenTarget> target_;
    bool inBackground_ = false;
};

}  // namespace zavro
