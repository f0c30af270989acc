/*
 * Turns account and level events into reports and hands them to one sink. The public calls all go
 * through report, which first records the event if the engine is listening and then writes it with
 * the time. The constructor installs the default sink and setSink replaces null with it, so report
 * can use the sink without a test.
 */
#include "services/StatisticsManager.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"

#include "progress/Clock.h"
#include "services/FileStatisticsSink.h"

namespace zavro {

StatisticsManager* StatisticsManager::sharedManager() {
    static StatisticsManager manager;
    return &manager;
}

std::string StatisticsManager::missionId(int world, int level) {
    // Room for two full ints, however wide a caller's numbers are.
    char text[32];
    // %2d pads to two places but does not cut: 1 and 12 give " 112". The longest pair takes 22
    // characters and the terminating null.
    std::snprintf(text, sizeof text, "%2d%2d", world, level);
    return text;
}

StatisticsManager::StatisticsManager() { setSink(nullptr); }

void StatisticsManager::setSink(std::unique_ptr<StatisticsSink> sink) {
    sink_ = sink ? std::move(sink) : std::make_unique<FileStatisticsSink>(FileStatisticsSink::defaultPath());
}

void StatisticsManager::setTouristAccount() { report("account", {}); }

void StatisticsManager::onBegin(int world, int level) { report("begin", missionId(world, level)); }

void StatisticsManager::onCompleted(int world, int level) {
    report("completed", missionId(world, level));
}

void StatisticsManager::onFailed(int world, int level, const char* cause) {
    report("failed", missionId(world, level), cause ? cause : "Failed");
}

void StatisticsManager::report(const char* event, std::string mission, std::string cause) {
    // A recorded run lists every report, without the clock's time.
    if (stage::EngineEvents::isListening()) {
        // Must come before the write below, which moves mission and cause away.
        stage::EngineEvents::record("analytics", {{"call", event}, {"mission", mission}, {"cause", cause}});
    }
    sink_->write({event, std::move(mission), std::move(cause), Clock::now()});
}

}  // namespace zavro
