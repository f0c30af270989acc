#pragma once
// A fixture for the host bridge: a fresh store in a temp directory, no data
// files, no host, the guest logged in (bag "10005=1&"), and a record of every notification the game posts, as
// "NAME payload" (the name without "_NOTIFICATION"; an Integer as its value,
// a dictionary as its values in key order, strings quoted), marked
// " (off main thread)" when heard anywhere but on the test's thread.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "support/TempAssetRoot.h"

namespace zavro::test {

class BridgeFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::vector<std::string> takeNotifications();
    // The bag as the account last stored it, as an item map string.
    static std::string storedBag();
    static void runFrame();

    const std::filesystem::path& tempDir() const { return assets_.path(); }

private:
    struct Listener {
        BridgeFixture* fixture;
        std::string name;
        void heard(stage::Ref* object);
    };

    TempAssetRoot assets_;  // no data files
    std::thread::id mainThread_;
    std::vector<std::unique_ptr<Listener>> listeners_;
    std::vector<std::string> notifications_;
};

}  // namespace zavro::test
