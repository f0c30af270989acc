/*
 * Runs the one game of a process on an offscreen frame for a host that owns the loop. start()
 * checks the settings, claims the process-wide flag, points the engine's shared files, store and
 * statistics at the given folders, and only then builds and launches the application. step() runs
 * a frame and copies its pixels out, while touches and the back key are passed on to the engine
 * between frames. Much of the state sits in singletons rather than in the object, so the
 * destructor has to clear them, save the store and release the flag, in that order.
 */
#include "program/embed/EmbeddedGame.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "app/GameManager.h"
#include "data/StringTable.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/PixmanRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/text/FontLibrary.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "program/GameApplication.h"
#include "program/LaunchCheck.h"
#include "program/LevelStart.h"
#include "services/AccountManager.h"
#include "services/FileStatisticsSink.h"
#include "services/StatisticsManager.h"

namespace zavro {

namespace {

namespace fs = std::filesystem;

// A frame side beyond any screen: the host's garbage, not a frame to allocate.
constexpr int kWidestFrame = 16384;

// Claimed in start(), released at the end of stop() or when a launch fails.
std::atomic<bool> gameRunning{false};

std::unique_ptr<stage::Application> makeApplication(const EmbedSettings& settings) {
    if (!settings.firstLevel) return std::make_unique<GameApplication>();
    // Copied so that the scene factory owns its choice; the settings belong to the caller and may
    // be gone when the factory runs.
    LevelChoice level = *settings.firstLevel;
    return std::make_unique<GameApplication>(
        [level] { return makeLevelStartScene(level.world, level.level, {}); });
}

// Everything of the game the process would otherwise keep, so that the
// next start begins from its store alone.
void forgetGame() {
    stage::Director& director = stage::Director::getInstance();
    director.purge();
    // The renderer comes from the OffscreenTarget, which stop() destroys right after this; the
    // director must not keep pointing at it.
    director.setRenderer(nullptr);
    stage::ui::LayoutActionManager::getInstance().releaseActions();
    AccountManager::purgeSharedInstance();
    GameManager::purgeSharedManager();
    stage::ArmatureDataManager::getInstance().purge();
    StringTable::stringConstants.clear();
}

// Empty when the game can start from these settings.
std::string settingsProblem(const EmbedSettings& settings) {
    // Sides from 1 to 16384 pass. The largest frame is then 268,435,456 pixels, or 1 GiB at 4
    // bytes each.
    if (settings.width <= 0 || settings.height <= 0 || settings.width > kWidestFrame ||
        settings.height > kWidestFrame) {
        return "a frame of " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
               " pixels cannot be drawn";
    }
    std::error_code error;
    if (settings.assets.empty() || !fs::is_directory(settings.assets, error)) {
        return "no asset folder " + settings.assets;
    }
    if (settings.storeDir.empty()) return "no store folder given";
    // The result is ignored because it is also false for a folder that exists already; the check
    // that follows decides.
    fs::create_directories(settings.storeDir, error);
    if (!fs::is_directory(settings.storeDir, error)) return "cannot make the store folder " + settings.storeDir;
    return "";
}

// Empty when the game's files let it start.
std::string launchProblem(const EmbedSettings& settings) {
    std::string fontError = stage::FontLibrary::getInstance().defaultFontError();
    if (!fontError.empty()) return fontError;
    // These problems are only passed to the host's report; they don't add to the returned text, so
    // they alone don't stop the start.
    reportLaunchProblems([&settings](const FileProblem& problem) {
        if (settings.report) settings.report(problem.file + ": " + problem.why);
    });
    if (!settings.firstLevel) return "";
    return levelStartProblem(settings.firstLevel->world, settings.firstLevel->level);
}

}  // namespace

std::unique_ptr<EmbeddedGame> EmbeddedGame::start(const EmbedSettings& settings, std::string& error) {
    error = settingsProblem(settings);
    if (!error.empty()) return nullptr;
    // The exchange tests and claims in one step, so two starts at once can't both get through.
    // This return skips forgetGame(), which would wipe the state of the game that is running.
    if (gameRunning.exchange(true)) {
        error = "the game is running already";
        return nullptr;
    }
    // The shared services are set up before launchProblem() and the application, which work with
    // the game's files. The reporter precedes the path so that it is in place when the store gets
    // its file.
    stage::FileUtils::setAssetRoot(settings.assets);
    stage::KeyValueStore::setReporter(settings.report);
    stage::KeyValueStore::setPath((fs::path(settings.storeDir) / kStoreFile).string());
    StatisticsManager::sharedManager()->setSink(
        std::make_unique<FileStatisticsSink>(fs::path(settings.storeDir) / kAnalyticsFile));
    error = launchProblem(settings);
    std::unique_ptr<EmbeddedGame> game;
    if (error.empty()) {
        // The constructor sets the director's frame and renderer, so it has to come before
        // applicationDidFinishLaunching().
        game.reset(new EmbeddedGame(settings, makeApplication(settings)));
        if (!game->application_->applicationDidFinishLaunching()) {
            error = "the game could not start";
            game.reset();
        }
    }
    if (!game) {
        // Needed even when no EmbeddedGame was built, as the launch check may already have filled
        // shared state.
        forgetGame();
        gameRunning = false;
    }
    return game;
}

// Members are initialised in the order the header declares them, so frames_ must stay declared
// before target_.
EmbeddedGame::EmbeddedGame(const EmbedSettings& settings, std::unique_ptr<stage::Application> application)
    : width_(settings.width),
      height_(settings.height),
      report_(settings.report),
      application_(std::move(application)),
      // Sets the director's frame, which the target and the launch read.
      frames_(0, {static_cast<float>(settings.width), static_cast<float>(settings.height)}),
      target_(std::make_unique<stage::OffscreenTarget>(stage::OffscreenDrawing::Pixman)) {
    stage::Director::getInstance().setRenderer(target_->renderer());
}

EmbeddedGame::~EmbeddedGame() { stop(); }

void EmbeddedGame::stop() {
    // A purchase the host confirmed after the last frame is the player's:
    // one more frame, with no time passing, applies it before the game goes.
    stage::Director& director = stage::Director::getInstance();
    // The host may stop a game that is in the background; the director has to be running for the
    // last frame to do its work.
    director.startAnimation();
    frames_.setFixedDt(0);
    frames_.runFrames(1);
    forgetGame();
    target_.reset();
    stage::KeyValueStore& store = stage::KeyValueStore::getInstance();
    // Flushed only after the last frame and the teardown, so that changes either of them makes to
    // the store are written too.
    store.flush();
    if (store.hasUnsavedWrites() && report_) report_(store.path() + ": the last changes were not saved");
    // The reporter is static and would otherwise hold the host's callback beyond this game.
    stage::KeyValueStore::setReporter({});
    // Released last: a new start must not set up the shared state while this one is still clearing
    // it.
    gameRunning = false;
}

std::size_t EmbeddedGame::pixelCount() const {
    // Each side is widened before multiplying, so the product is formed in size_t rather than int.
    return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
}

bool EmbeddedGame::step(float dt, std::uint32_t* pixels) {
    // Infinity counts as 0 here, not as the longest frame: 0.5 becomes 0.1, while -1, NaN and
    // infinity become 0.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    frames_.setFixedDt(std::min(dt, kLongestFrame));
    frames_.runFrames(1);
    // Every pixel is opaque (the frame starts black), so its premultiplied
    // ARGB is the straight one the host shows.
    auto* drawn = dynamic_cast<stage::PixmanRenderer*>(target_->renderer());
    // The caller's buffer must hold pixelCount() * 4 bytes: 3,686,400 for 1280 x 720. With null
    // pixels the frame still runs, but nothing is copied.
    if (pixels && drawn) std::memcpy(pixels, drawn->pixels(), pixelCount() * sizeof(std::uint32_t));
    return !stage::Director::getInstance().isEndRequested();
}

void EmbeddedGame::touch(stage::TouchPhase phase, int id, float x, float y) {
    // The host counts pixels from the top left; the game takes touches in the director's design
    // coordinates.
    stage::Vec2 at = stage::Director::getInstance().frameToDesign({x, y});
    switch (phase) {
        case stage::TouchPhase::Began: frames_.touchBegan(id, at); break;
        case stage::TouchPhase::Moved: frames_.touchMoved(id, at); break;
        case stage::TouchPhase::Ended: frames_.touchEnded(id, at); break;
        case stage::TouchPhase::Cancelled: frames_.touchCancelled(id, at); break;
    }
}

void EmbeddedGame::back() { stage::KeyboardDispatcher::getInstance().dispatch("Back"); }

void EmbeddedGame::enterBackground() {
    if (inBackground_) return;
    inBackground_ = true;
    // Comes before the flush so that whatever the application stores on its way to the background
    // is saved with the rest.
    application_->applicationDidEnterBackground();
    // A phone may end an app in the background without a word.
    stage::KeyValueStore::getInstance().flush();
}

void EmbeddedGame::enterForeground() {
    // A game starts in the foreground, so a host that announces the foreground right after start()
    // changes nothing.
    if (!inBackground_) return;
    inBackground_ = false;
    application_->applicationWillEnterForeground();
}

}  // namespace zavro
