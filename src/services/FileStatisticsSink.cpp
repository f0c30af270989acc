/*
 * Writes each report as one JSON line at the end of a file. The default path comes from the
 * environment, and an empty path switches writing off. The file is opened and closed again for
 * every report, so no handle is held between writes.
 */
#include "services/FileStatisticsSink.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/files/BaseDirectories.h"

namespace fs = std::filesystem;

namespace zavro {

namespace {

// An unset variable reads like an empty one; getenv may return null, which a string cannot be
// built from.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path stateHome() { return stage::baseDirectory("XDG_STATE_HOME", ".local/state"); }

std::string jsonLine(const StatisticsReport& report) {
    // The ordered form keeps members in the order set here, and dump with indent -1 adds no line
    // breaks.
    nlohmann::ordered_json line;
    line["event"] = report.event;
    if (!report.mission.empty()) line["mission"] = report.mission;
    if (report.event == "failed") line["cause"] = report.cause;
    line["time"] = report.time;
    // A cause that is not UTF-8 must not stop the report.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

fs::path FileStatisticsSink::defaultPath() {
    std::string file = environment("ZAVRO_ANALYTICS_FILE");
    if (!file.empty()) return file;
    fs::path home = stateHome();
    if (home.empty()) return {};
    return home / "zavro" / "analytics.jsonl";
}

void FileStatisticsSink::write(const StatisticsReport& report) {
    if (file_.empty()) return;
    std::error_code error;
    // The error is not looked at: if the folder could not be made, fopen fails and the report is
    // dropped.
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), error);
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file_.c_str(), "a"));
    if (!out) return;
    std::string line = jsonLine(report);
    std::fwrite(line.data(), 1, line.size(), out.get());
}

}  // namespace zavro
