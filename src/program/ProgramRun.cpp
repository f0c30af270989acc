/*
 * Carries out one run of the program, from parsed options to an exit status. Run picks window or
 * headless, sets up the global services, the application and the script, lets the backend's loop
 * ask beforeFrame() ahead of each frame, and tears down. beforeFrame() steps the script, counts
 * frames and ends the run by returning false; its counts also serve the event log and the clock.
 * The backend is a local of runWindow() or runHeadless(), so window_ and screenshot_ are set just
 * while it exists. The status is 2 for a usage fault, 1 for a failed run and 0 otherwise.
 */
#include "program/ProgramRun.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/MixerSoundEngine.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/EngineEvents.h"
#include "engine/director/Director.h"
#include "engine/driver/EventLog.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/driver/SoundEvents.h"
#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/text/FontLibrary.h"
#include "host/desktop/DesktopHost.h"
#include "program/Gallery.h"
#include "program/GameApplication.h"
#include "program/LaunchCheck.h"
#include "program/LevelStart.h"
#include "program/SceneApplication.h"
#include "program/ScriptFeed.h"
#include "program/Viewer.h"
#include "program/editor/EditorScene.h"
#include "progress/Clock.h"

namespace zavro {

namespace {

constexpr float kFixedDt = 1.0f / 60;
constexpr unsigned long kViewFrames = 60;

// Looks at the X11 and Wayland variables alone; a variable set to nothing counts as unset.
bool hasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// std::tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2. A tm_isdst of
// -1 leaves it to mktime to work out whether daylight saving applies.
std::time_t localTime(const LocalDateTime& t) {
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

// A file to view is opened where it is given (relative to the working
// folder, or absolute) when it is there, else in the asset folder.
std::string viewPath(const std::string& file) {
    // With an error_code a path that cannot be examined does not throw; the name is then passed on
    // as it was given.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return file;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    return error ? file : absolute.string();
}

// A usage fault found once the display is known.
std::string usageFault(const ProgramOptions& o, bool window, bool fed) {
    if (window) return "";
    if (o.view && !o.gallery) return o.screenshot.empty() ? "view without a window needs --screenshot" : "";
    // Without a window something has to end the run: a script, a frame limit or a feed.
    if (!o.script.empty() || o.frames || fed) return "";
    return o.display == Display::Headless ? "--headless needs --script or --frames"
                                          : "no display found: run --headless with --script or --frames";
}

// Made for a single call: the frame counts are not reset. The options and the error stream are
// held by reference and must outlive it.
class Run {
public:
    Run(const ProgramOptions& options, std::ostream& err, ScriptFeed* feed) : o_(options), err_(err), feed_(feed) {}

    int operator()() {
        // A file view with --screenshot stays out of a window even where there is a display.
        // --window skips the display test.
        bool window = o_.display == Display::Window ||
                      (o_.display == Display::Default && hasDisplay() && !(o_.view && !o_.screenshot.empty()));
        std::string fault = usageFault(o_, window, feed_ != nullptr);
        if (!fault.empty()) {
            err_ << "zavro: " << fault << "\n" << usageText();
            return 2;
        }
        // Copied because o_ is const and the limit may be filled in below.
        frames_ = o_.frames;
        // A view drawn only into its screenshot plays for a second first:
        // particles have flown out and entrances have played.
        if (!window && o_.view && !o_.gallery && o_.script.empty() && !frames_) frames_ = kViewFrames;
        if (!setUp(window)) return 1;
        int status = window ? runWindow() : runHeadless();
        tearDown();
        return status;
    }

private:
    bool fail(const std::string& message) {
        err_ << "zavro: " << message << "\n";
        return false;
    }

    // The order matters. The asset root is set before the checks that read assets; the store path,
    // seed and clock are set before levelStartProblem(), which makes the game manager; and the
    // application is made before the script, whose runner gets a pointer to it.
    bool setUp(bool window) {
        if (!o_.assets.empty()) {
            if (!std::filesystem::is_directory(o_.assets)) return fail("no asset folder " + o_.assets);
            stage::FileUtils::setAssetRoot(o_.assets);
        }
        // Checked without --assets too, as the root then comes from elsewhere.
        if (const std::string root = stage::FileUtils::assetRoot(); !std::filesystem::is_directory(root)) {
            return fail("no asset folder " + root + (o_.assets.empty() ? " (named by ZAVRO_ASSETS or the build)" : ""));
        }
        stage::KeyValueStore::setReporter([this](const std::string& message) { err_ << "zavro: " << message << "\n"; });
        if (!o_.store.empty()) stage::KeyValueStore::setPath(o_.store);
        // Plays in the editor leave the player's progress alone.
        if (o_.edit && o_.store.empty()) stage::KeyValueStore::setPath(":memory:");
        if (o_.seed) stage::Random::seed(*o_.seed);
        if (o_.today) setClock(localTime(*o_.today));
        installHost(std::make_unique<DesktopHost>());
        if (o_.view && !o_.gallery) viewFile_ = viewPath(o_.viewFile);
        // The game, the editor and the gallery need a default font; a file view is asked only
        // whether its file can be shown.
        if (!o_.view || o_.gallery) {
            std::string fontError = stage::FontLibrary::getInstance().defaultFontError();
            if (!fontError.empty()) return fail(fontError);
        } else if (std::string why; !canView(viewFile_, why)) {
            return fail(why);
        }
        if (!o_.view) reportLaunchProblems();
        if (o_.level) {
            std::string problem = levelStartProblem(o_.level->world, o_.level->level);
            if (!problem.empty()) return fail(problem);
        }
        makeApplication();
        if (!loadScript() || !openEvents()) return false;
        std::unique_ptr<stage::SoundEngine> sound;
        if (window) {
            sound = std::make_unique<stage::MixerSoundEngine>();
        } else {
            sound = std::make_unique<stage::RecordingSoundEngine>();
        }
        // Both modes get the same SoundEvents wrapper round their engine; tearDown() takes it out
        // again.
        stage::SoundEngine::install(std::make_unique<stage::SoundEvents>(std::move(sound)));
        return true;
    }

    // The files the game cannot read are named here and, once, on the main
    // menu; the game plays on with what it has.
    void reportLaunchProblems() {
        zavro::reportLaunchProblems(
            [this](const FileProblem& problem) { err_ << "zavro: " << problem.file << ": " << problem.why << "\n"; });
    }

    // A view shows one thing; anything else is the game, from its main menu
    // or straight from a level's loading screen.
    void makeApplication() {
        // The scene makers are only stored here; GameApplication calls its own at launch.
        if (o_.view) {
            application_ = std::make_unique<SceneApplication>([this]() -> stage::Scene* {
                return o_.gallery ? makeGalleryScene() : makeViewerScene(viewFile_, o_.animation);
            });
        } else if (o_.edit) {
            // Copied into the maker, which is called after this function has returned.
            const std::string sources = o_.sources.empty() ? ZAVRO_SOURCE_ASSETS : o_.sources;
            application_ = std::make_unique<GameApplication>(
                [this, sources]() -> stage::Scene* { return editor::EditorScene::create(o_.editTarget, sources); });
        } else if (o_.level) {
            application_ = std::make_unique<GameApplication>(
                [this] { return makeLevelStartScene(o_.level->world, o_.level->level, o_.items); });
        } else {
            application_ = std::make_unique<GameApplication>();
        }
    }

    void setClock(std::time_t start) {
        // The clock moves on with the run: by the frames' fixed time when
        // frames are counted, else by the wall clock.
        auto launched = std::chrono::steady_clock::now();
        Clock::setForTesting([this, start, launched] {
            // Reads the members at each call, so it follows fixedTime_, which is set later, when
            // the backend starts. With fixed time, 90 started frames are 1.5 seconds and the cast
            // drops the half, giving start + 1.
            double seconds = fixedTime_ ? started_ * kFixedDt
                                        : std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
            return static_cast<long>(start) + static_cast<long>(seconds);
        });
    }

    bool loadScript() {
        if (o_.script.empty()) {
            // A feed without a script still needs a runner for its commands to be appended to.
            if (feed_) runner_ = std::make_unique<stage::ScriptRunner>(std::vector<stage::Command>{}, runnerPorts());
            return true;
        }
        std::ifstream in(o_.script, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // An empty script passes this test: copying nothing sets the fail bit of text, not of in.
        // The file type is tested because a directory may open as a stream.
        if (!std::filesystem::is_regular_file(o_.script) || !in) return fail("cannot read script " + o_.script);
        stage::ParsedScript parsed = stage::parseScript(text.str());
        if (parsed.error) {
            // The same file:line: message form that finish() uses for a script that fails while
            // running.
            return fail(o_.script + ":" + std::to_string(parsed.error->line) + ": " + parsed.error->message);
        }
        runner_ = std::make_unique<stage::ScriptRunner>(std::move(parsed.commands), runnerPorts());
        return true;
    }

    stage::ScriptRunner::Ports runnerPorts() {
        stage::ScriptRunner::Ports ports;
        ports.application = application_.get();
        // screenshot_ is looked up at the time of the call, because it is still empty here and is
        // set once there is a backend. Until then the port answers false.
        ports.screenshot = [this](const std::string& file) { return screenshot_ && screenshot_(file); };
        return ports;
    }

    // The script's next step: its own commands, then the feed's.
    stage::ScriptRunner::Status stepScript() {
        // One call may use up several batches from the feed: a batch that finishes at once leads
        // to the next request before the same frame. The loop stops when commands are still
        // running, one fails, a quit is requested or the feed has nothing more.
        stage::ScriptRunner::Status status = runner_->beforeFrame();
        while (feed_ && status == stage::ScriptRunner::Status::Finished && !runner_->quitRequested()) {
            std::vector<stage::Command> more = feed_->more();
            if (more.empty()) break;
            runner_->append(std::move(more));
            status = runner_->beforeFrame();
        }
        return status;
    }

    bool openEvents() {
        if (o_.events.empty()) return true;
        std::ostream* out = &std::cout;
        // Standard output is only borrowed, while a file is owned by eventFile_.
        if (o_.events != "-") {
            eventFile_ = std::make_unique<std::ofstream>(o_.events, std::ios::binary | std::ios::trunc);
            if (!*eventFile_) return fail("cannot write events to " + o_.events);
            out = eventFile_.get();
        }
        log_ = std::make_unique<stage::EventLog>(*out, [this] { return current_; });
        return true;
    }

    // Asked before every frame.
    bool beforeFrame() {
        // With a limit of 60, frames 0 to 59 run and the next call returns false.
        if (frames_ && started_ >= *frames_) return false;
        if (log_ && log_->failed()) return false;
        if (stage::Director::getInstance().isEndRequested()) return false;
        // Set before the script's step, so that events its commands cause carry the number of the
        // frame about to start.
        current_ = started_;
        // Once the runner has finished it is not stepped again and the feed is not asked again, so
        // the window is handed over once.
        if (runner_ && runner_->status() == stage::ScriptRunner::Status::Running) {
            stage::ScriptRunner::Status status = stepScript();
            if (status == stage::ScriptRunner::Status::Failed) return false;
            if (status == stage::ScriptRunner::Status::Finished) {
                if (runner_->quitRequested() || !window_) return false;
                // The script is done; the player takes over the window.
                if (window_) window_->setWindowDrivesLifecycle(true);
            }
        }
        ++started_;
        return true;
    }

    int runWindow() {
        // The window takes the shape of the canvas it shows first.
        if (o_.edit) {
            stage::Director::getInstance().setDesignResolutionSize(editor::kEditorWidth, editor::kEditorHeight,
                                                                   stage::ResolutionPolicy::ShowAll);
        }
        stage::SdlBackend window(o_.edit ? "Zavro level editor" : "Zavro");
        // Returns before window_ and screenshot_ are set, so there is nothing to clear.
        if (!window.open()) {
            fail(window.error());
            return 1;
        }
        window_ = &window;
        // Fixed steps keep the script's frames independent of real time, and fixedTime_ makes the
        // clock count the same way. The window gets its hold on the lifecycle back in
        // beforeFrame(), when the script is done.
        if (runner_) {
            // A script plays out as it does headless.
            window.setFixedDt(kFixedDt);
            window.setWindowDrivesLifecycle(false);
            fixedTime_ = true;
        }
        screenshot_ = [&window](const std::string& file) {
            // A lost window counts as a failed screenshot and is not asked for a picture.
            return !window.isWindowLost() && window.saveScreenshot(file);
        };
        // The process ends in the handler: what the run wrote must be out by then.
        window.setDisplayLostHandler([this] { saveWhatWasWritten(); });
        window.run(*application_, [this] { return beforeFrame(); });
        int status = 1;
        // GameApplication returns false from its launch before it runs a scene, so having no
        // running scene is taken as a failed start.
        if (stage::Director::getInstance().getRunningScene()) {
            status = finish();
        } else {
            fail("the program could not start");
        }
        // Both refer to the local window, which is gone after the return.
        screenshot_ = nullptr;
        window_ = nullptr;
        return status;
    }

    int runHeadless() {
        stage::HeadlessBackend headless(kFixedDt, o_.edit ? stage::Size{editor::kEditorWidth, editor::kEditorHeight}
                                                          : stage::Size{640, 960});
        fixedTime_ = true;
        screenshot_ = [&headless](const std::string& file) { return headless.saveScreenshot(file); };
        int status = 1;
        // The headless loop is given only the frame question, not the application, so the launch
        // is called here.
        if (!application_->applicationDidFinishLaunching()) {
            fail("the program could not start");
        } else {
            headless.runWhile([this] { return beforeFrame(); });
            status = finish();
        }
        screenshot_ = nullptr;
        return status;
    }

    // After the last frame: the script's verdict and the last screenshot.
    int finish() {
        // A failed script is reported first and skips the last screenshot.
        if (runner_ && runner_->status() == stage::ScriptRunner::Status::Failed) {
            const stage::ScriptError& failure = runner_->failure();
            fail(o_.script + ":" + std::to_string(failure.line) + ": " + failure.message);
            return 1;
        }
        if (!o_.screenshot.empty()) {
            // The backend must still exist here, so finish() is called before screenshot_ is
            // cleared.
            if (!screenshot_(o_.screenshot)) {
                fail("cannot write " + o_.screenshot);
                return 1;
            }
            stage::EngineEvents::record("screenshot", {{"file", o_.screenshot}});
        }
        // Asked after the screenshot event above is recorded, so a failure to write that one
        // counts too.
        if (log_ && log_->failed()) {
            fail("cannot write events to " + o_.events);
            return 1;
        }
        return 0;
    }

    // The log goes before the file it writes into; destroying the stream closes the file.
    void saveWhatWasWritten() {
        log_.reset();
        eventFile_.reset();
        stage::KeyValueStore::getInstance().flush();
    }

    void tearDown() {
        log_.reset();
        stage::Director::getInstance().purge();
        stage::KeyValueStore& store = stage::KeyValueStore::getInstance();
        // Flushed before the question below, so that only changes which could not be written are
        // reported.
        store.flush();
        if (store.hasUnsavedWrites()) err_ << "zavro: " << store.path() << ": the last changes were not saved\n";
        // The reporter, like the clock function below, holds a pointer to this run and must not
        // outlast it.
        stage::KeyValueStore::setReporter({});
        stage::SoundEngine::install(nullptr);
        Clock::setForTesting(nullptr);
        // Last, once the window and the sound are gone: lets SDL close what
        // it opened for them (its desktop bus connection among others).
        SDL_Quit();
    }

    const ProgramOptions& o_;
    std::ostream& err_;
    // The limit in force: --frames, or kViewFrames for a file view without a window; empty means
    // no limit.
    std::optional<unsigned long> frames_;
    std::string viewFile_;
    // Not owned; null when there is no feed.
    ScriptFeed* feed_;
    // Declared before runner_, which has a pointer to it, so that it is destroyed later.
    std::unique_ptr<stage::Application> application_;
    std::unique_ptr<stage::ScriptRunner> runner_;
    // Declared before log_ so that the log, which may write into it, is destroyed first.
    std::unique_ptr<std::ofstream> eventFile_;
    std::unique_ptr<stage::EventLog> log_;
    std::function<bool(const std::string&)> screenshot_;
    stage::SdlBackend* window_ = nullptr;
    // True when a frame counts as kFixedDt of clock time.
    bool fixedTime_ = false;
    // Frames let through so far, compared with the limit and used for the fixed clock.
    unsigned long started_ = 0;
    // Number, from 0, of the frame being prepared or run, as the event log gets it.
    unsigned long current_ = 0;
};

}  // namespace

int runProgram(const ProgramOptions& options, std::ostream& err, ScriptFeed* feed) {
    return Run(options, err, feed)();
}

}  // namespace zavro
