#pragma once
// Runs a program as a child process and collects what it printed and how
// it ended. The tool under test is found through the build.
#include <optional>
#include <string>
#include <vector>

namespace zavro::test {

struct ProcessResult {
    int exitCode = -1;  // -1 when the program did not exit normally (a crash)
    std::string out;
    std::string err;
};

// argv[0] is the program's path. An empty workingDir keeps the current one.
ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDir = "");
ProcessResult runTool(const std::vector<std::string>& args, const std::string& workingDir = "");

// Runs zavro-data with each command line in an empty folder and expects a
// usage error: exit 2, a "zavro-data: " message, nothing printed, nothing
// written. Returns each run's message for further checks.
std::vector<std::string> expectUsageErrors(const std::vector<std::vector<std::string>>& commandLines);

// The program's path found along $PATH; nothing when it is not there.
std::optional<std::string> findProgram(const std::string& name);

}  // namespace zavro::test
