#pragma once
// StatisticsManager: reports the player's account and each level's begin,
// completion and failure to the analytics sink, under the mission id of the
// level: world and level printed "%2d%2d" (world 1, level 5 is " 1 5").
// The sink is a FileStatisticsSink on the default path until one is set.
// Reports change nothing in play; each is also an "analytics" event of the
// run (call, mission, cause). Main thread only.
#include <memory>
#include <string>

#include "services/StatisticsSink.h"

namespace zavro {

class StatisticsManager {
public:
    static StatisticsManager* sharedManager();
    static std::string missionId(int world, int level);

    // Null brings back the default file sink, read from the environment anew.
    void setSink(std::unique_ptr<StatisticsSink> sink);

    // The player plays as a guest on this device.
    void setTouristAccount();
    void onBegin(int world, int level);
    void onCompleted(int world, int level);
    // A null cause is reported as "Failed".
    void onFailed(int world, int level, const char* cause = nullptr);

private:
    StatisticsManager();
    void report(const char* event, std::string mission, std::string cause = {});

    std::unique_ptr<StatisticsSink> sink_;
};

}  // namespace zavro
