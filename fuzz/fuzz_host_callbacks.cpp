// The incoming host callbacks: the input is a list of calls, one a line.
// A line's first byte picks the callback (its low three bits) and whether
// the host makes it from a thread of its own (the next bit), so that it is
// queued for the frame loop; the rest of the line holds the arguments,
// separated by tabs: strings as they stand, numbers (lucky ids, request
// ids, codes, flags) as their leading decimal integer. A frame runs after
// every call, so queued work runs in order.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "FuzzAccount.h"
#include "engine/director/Director.h"
#include "services/BuiltInCatalogue.h"
#include "services/HostBridge.h"
#include "data/LeadingInteger.h"
#include "services/ZavroCallNative.h"

using namespace zavro;

namespace {

// Enough calls to reach any order of account states.
constexpr std::size_t kMostCalls = 64;
constexpr float kDt = 1.0f / 60;

// A host that answers nothing, as an offline one would. Installed, it makes
// the fuzzing thread the main thread.
class SilentHost : public Host {
public:
    bool weiboLogout() override { return false; }
    int getUTF8Stringlength(const std::string&) override { return 0; }
    bool getUTF8Substring(const std::string&, int, int, std::string&) override { return false; }
    bool buyItems(const std::string&, int, const std::string&, int) override { return false; }
};

class Call {
public:
    explicit Call(std::string_view line) {
        std::size_t start = 1;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1) {
            fields_.emplace_back(line.substr(start, tab - start));
        }
        if (start <= line.size()) fields_.emplace_back(line.substr(start));
    }

    std::string text(std::size_t i) const { return i < fields_.size() ? fields_[i] : std::string(); }
    int number(std::size_t i) const { return leadingInt32(text(i)); }
    bool flag(std::size_t i) const { return number(i) != 0; }

private:
    std::vector<std::string> fields_;
};

std::function<void()> callback(unsigned char which, const Call& call) {
    switch (which % 8) {
        case 0: return [call] { callnative::onLoginSucceed(call.text(0), call.text(1)); };
        case 1: return [call] { callnative::onSignInSucceed(call.text(0)); };
        case 2:
            return [call] { callnative::onHttpFailed(call.text(0), call.text(1), call.number(2), call.number(3)); };
        case 3: return [call] { callnative::onUnityVideoComplete(call.text(0), call.flag(1)); };
        case 4: return [call] { callnative::onShopInfoGet(call.text(0)); };
        case 5: return [call] { callnative::onBuyItemsSucceed(call.flag(0), call.number(1), call.number(2)); };
        case 6: return [call] { callnative::setUserBag(call.text(0)); };
        default: return [call] { callnative::onUseItemSucceed(call.flag(0), call.text(1), call.number(2)); };
    }
}

void prepareOnce() {
    static const bool prepared = [] {
        installHost(std::make_unique<SilentHost>());
        // This thread runs the frame loop, so its callbacks run at once.
        stage::Director::getInstance().mainLoop(kDt);
        return true;
    }();
    (void)prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    prepareOnce();
    AccountManager* account = fuzz::freshAccount();
    account->initShop(builtInCatalogueText());  // as at launch
    stage::Director& director = stage::Director::getInstance();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (std::size_t calls = 0; start < input.size() && calls < kMostCalls; ++calls) {
        std::size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        const std::string_view line = input.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        const auto selector = static_cast<unsigned char>(line[0]);
        std::function<void()> run = callback(selector, Call(line));
        if (selector & 8) {
            std::thread(run).join();
        } else {
            run();
        }
        director.mainLoop(kDt);
    }
    director.purge();
    return 0;
}
