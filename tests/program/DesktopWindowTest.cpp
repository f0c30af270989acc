// The desktop window under a bare X server (Xvfb, no window manager), as
// the desktop's own tools treat it: F11 pressed through X, the window
// destroyed or its client killed from outside. What is on the screen is
// read from the server's frame buffer, not from the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRunner.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

// The screen as Xvfb keeps it in its frame buffer file (X window dump).
class ScreenDump {
public:
    explicit ScreenDump(const std::string& file) : bytes_(readFile(file)) {
        if (bytes_.size() < 100) return;
        width_ = field(4);
        height_ = field(5);
        littleEndian_ = field(7) == 0;
        bitsPerPixel_ = field(11);
        bytesPerLine_ = field(12);
        masks_[0] = field(14), masks_[1] = field(15), masks_[2] = field(16);
        pixelsAt_ = field(0) + field(19) * 12;
        if (bitsPerPixel_ != 32 || pixelsAt_ + std::size_t(bytesPerLine_) * height_ > bytes_.size()) width_ = 0;
    }

    bool valid() const { return width_ > 0; }
    int width() const { return width_; }

    SDL_Color at(int x, int y) const {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + pixelsAt_ +
                        std::size_t(y) * bytesPerLine_ + std::size_t(x) * 4;
        std::uint32_t value = littleEndian_ ? p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24
                                            : std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
        Uint8 c[3];
        for (int i = 0; i < 3; ++i) {
            std::uint32_t mask = masks_[i];
            int shift = 0;
            while (mask && !(mask & 1)) mask >>= 1, ++shift;
            c[i] = static_cast<Uint8>((value >> shift) & mask);
        }
        return {c[0], c[1], c[2], 255};
    }

    // The pixel under a point of the 640 x 960 canvas shown in show-all
    // over the whole screen.
    SDL_Color atDesign(float x, float y) const {
        float scale = std::min(float(kScreenWidth) / 640, float(kScreenHeight) / 960);
        float left = (kScreenWidth - 640 * scale) / 2, bottom = (kScreenHeight - 960 * scale) / 2;
        return at(int(left + x * scale), int(kScreenHeight - bottom - y * scale));
    }

private:
    // The header's fields are 32-bit, most significant byte first.
    std::uint32_t field(int index) const {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes_.data()) + index * 4;
        return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    }

    std::string bytes_;
    int width_ = 0, height_ = 0, bitsPerPixel_ = 0, bytesPerLine_ = 0;
    bool littleEndian_ = true;
    std::uint32_t masks_[3] = {};
    std::size_t pixelsAt_ = 0;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // scripts/setup installs every one of them.
        for (const char* tool : {"xvfb-run", "xdotool", "xwininfo", "timeout", "sh"}) {
            std::optional<std::string> found = findProgram(tool);
            ASSERT_TRUE(found) << tool << " is missing: run scripts/setup";
            tools.push_back(*found);
        }
    }

    // Starts zavro (`what`: its first words) in a window on a bare X
    // server, then runs `steps` (shell commands; $win is the window, $fb the
    // frame buffer file) and waits for the program, whose exit status goes
    // to the file "status".
    ProcessResult run(const std::string& what, const std::string& steps) {
        std::filesystem::create_directories(dir.file("fb"));
        std::string script =
            "\"$ZAVRO\" " + what + " --window --assets \"$ASSETS\" --store \"$DIR/store.db\""
            " --events \"$DIR/events.jsonl\" 2>\"$DIR/zavro.err\" &\n"
            "pid=$!\n"
            "win=$(xdotool search --sync --name '^Zavro$' | head -n 1)\n"
            "fb=\"$DIR/fb/Xvfb_screen0\"\n"
            "widthIs() { xwininfo -id $win | grep -q \"Width: $1\\$\"; }\n"
            "widthIsNot() { ! widthIs \"$1\"; }\n"
            // At most ten seconds.
            "waitUntil() { for i in $(seq 100); do \"$@\" && return 0; sleep 0.1; done; }\n"
            "xwininfo -id $win | grep -E 'Absolute|Width|Height' > \"$DIR/windowed.txt\"\n" +
            steps + "wait $pid\necho $? > \"$DIR/status\"\n";
        std::string file = dir.write("steps.sh", script);
        return runProcess({tools[3], "120", "env", "LSAN_OPTIONS=detect_leaks=0", "ZAVRO=" + std::string(ZAVRO_PROGRAM),
                           "ASSETS=" + std::string(ZAVRO_TEST_BUILT_ASSETS), "DIR=" + dir.path().string(), tools[0],
                           "-a", "-s", "-screen 0 1280x1024x24 -fbdir " + dir.file("fb"), tools[4], file});
    }

    std::string status() const {
        std::string text = readFile(dir.file("status"));
        return text.substr(0, text.find('\n'));
    }

    std::vector<std::string> tools;
    TempDir dir;
};

TEST_F(DesktopWindowTest, F11FillsTheScreenWithTheCanvasAndGivesTheWindowBack) {
    ProcessResult result = run(
        "view --gallery", "xdotool windowfocus --sync $win key F11\nwaitUntil widthIs 1280\nsleep 1\ncp \"$fb\" \"$DIR/full.xwd\"\n"
        "xdotool key F11\nwaitUntil widthIsNot 1280\nsleep 1\n"
        "xwininfo -id $win | grep -E 'Absolute|Width|Height' > \"$DIR/back.txt\"\n"
        "xdotool windowkill $win\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(status(), "0") << readFile(dir.file("zavro.err"));
    ScreenDump screen(dir.file("full.xwd"));
    ASSERT_TRUE(screen.valid());
    ASSERT_EQ(screen.width(), kScreenWidth);
    // The canvas fills the screen's height, centred: the glossy "next"
    // button's orange near its bottom right, the white title at its top,
    // black beside it.
    SDL_Color next = screen.atDesign(420, 80);
    EXPECT_NEAR(next.r, 252, 16);
    EXPECT_NEAR(next.g, 152, 16);
    EXPECT_NEAR(next.b, 31, 16);
    int bright = 0;
    for (float x = 120; x < 520; x += 2) {
        SDL_Color c = screen.atDesign(x, 905);
        bright += c.r > 200 && c.g > 200 && c.b > 200;
    }
    EXPECT_GT(bright, 10);
    for (int x : {40, kScreenWidth - 40}) {
        SDL_Color side = screen.at(x, kScreenHeight / 2);
        EXPECT_LT(side.r + side.g + side.b, 30) << x;
    }
    // Back at its former place and size.
    EXPECT_FALSE(readFile(dir.file("windowed.txt")).empty());
    EXPECT_EQ(readFile(dir.file("back.txt")), readFile(dir.file("windowed.txt")));
}

// Destroyed from outside or cut off from the server with its client
// killed, the game's window ends the run as closing it does: status 0, the
// event log written out, the store whole with what the launch wrote.
TEST_F(DesktopWindowTest, AWindowTakenAwayFromOutsideEndsTheRunCleanly) {
    for (const char* how : {"windowclose", "windowkill"}) {
        SCOPED_TRACE(how);
        std::filesystem::remove(dir.file("status"));
        std::filesystem::remove(dir.file("store.db"));
        ProcessResult result = run("", std::string("sleep 1\nxdotool ") + how + " $win\n");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(status(), "0") << readFile(dir.file("zavro.err"));
        std::istringstream log(readFile(dir.file("events.jsonl")));
        bool scene = false;
        for (std::string line; std::getline(log, line);) {
            nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
            EXPECT_FALSE(event.is_discarded()) << line;
            scene |= event.value("class", "") == "MainScene";
        }
        EXPECT_TRUE(scene);
        ProcessResult bag = runTool({"store", "get", dir.file("store.db"), "USER_BAG_TAG"});
        EXPECT_EQ(bag.exitCode, 0) << bag.err;
        EXPECT_EQ(bag.out.substr(0, bag.out.find('\n')), "10005=1&");
    }
}

}  // namespace
}  // namespace zavro::test
