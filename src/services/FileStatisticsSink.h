#pragma once
// FileStatisticsSink: appends each report to a file as one JSON line, with
// the members event, mission (level reports), cause (failures) and time.
// The file is $ZAVRO_ANALYTICS_FILE when set, else analytics.jsonl under
// $XDG_STATE_HOME/zavro (default $HOME/.local/state/zavro). Its folders are
// made on the first write; a file that cannot be written loses the report.
#include <filesystem>

#include "services/StatisticsSink.h"

namespace zavro {

class FileStatisticsSink : public StatisticsSink {
public:
    // Empty when neither variable nor a home folder is known.
    static std::filesystem::path defaultPath();

    explicit FileStatisticsSink(std::filesystem::path file) : file_(std::move(file)) {}
    void write(const StatisticsReport& report) override;

private:
    std::filesystem::path file_;
};

}  // namespace zavro
