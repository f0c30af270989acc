#pragma once
// StatisticsSink: where the analytics reports go. A report is an event
// ("account", "begin", "completed" or "failed"), the mission id of a level
// report, the cause of a failure and the time in seconds since the epoch.
// A sink never reports back: one that cannot deliver drops the report.
#include <string>

namespace zavro {

struct StatisticsReport {
    std::string event;
    std::string mission;  // empty for "account"
    std::string cause;    // empty unless "failed"
    long time = 0;
};

class StatisticsSink {
public:
    virtual ~StatisticsSink() = default;
    virtual void write(const StatisticsReport& report) = 0;
};

}  // namespace zavro
