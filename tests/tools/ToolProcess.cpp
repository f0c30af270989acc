/*
 * Runs a program in a forked child whose stdout and stderr go to two files in a temporary folder,
 * then returns the exit code and the text of both. Files need no reader while the child runs, so a
 * child that prints a lot cannot block on a full pipe while the parent waits for it. The usage
 * check goes through runTool, which puts the tool's path in front and calls runProcess.
 */
#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "support/TempDir.h"

namespace zavro::test {

namespace {

// Never returns to the test code. It leaves through _exit because exit would run the atexit
// handlers and flush the stdio buffers copied from the parent. 126 means the setup failed, 127
// that execv did.
[[noreturn]] void becomeChild(const std::vector<std::string>& argv, const std::string& workingDir,
                              const std::string& outFile, const std::string& errFile) {
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
    int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so args[0] has to be a path already.
    execv(args[0], args.data());
    _exit(127);
}

}  // namespace

ProcessResult runProcess(const std::vector<std::string>& argv, const std::string& workingDir) {
    TempDir capture;
    const std::string outFile = (capture.path() / "out").string();
    const std::string errFile = (capture.path() / "err").string();
    ProcessResult result;
    pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) becomeChild(argv, workingDir, outFile, errFile);
    int status = 0;
    // A signal can interrupt the wait with EINTR; without the retry, status would be read before
    // the child has ended.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = readFile(outFile);
    result.err = readFile(errFile);
    return result;
}

ProcessResult runTool(const std::vector<std::string>& args, const std::string& workingDir) {
    std::vector<std::string> argv{ZAVRO_DATA_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv, workingDir);
}

std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "");
    // An empty entry, as in "/bin::/usr/bin", stands for the current folder.
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::filesystem::path candidate = std::filesystem::path(dir.empty() ? "." : dir) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

std::vector<std::string> expectUsageErrors(const std::vector<std::vector<std::string>>& commandLines) {
    TempDir dir;
    std::vector<std::string> messages;
    for (const std::vector<std::string>& args : commandLines) {
        std::string line;
        for (const std::string& arg : args) line += arg + " ";
        SCOPED_TRACE(line);
        ProcessResult result = runTool(args, dir.path().string());
        EXPECT_EQ(result.exitCode, 2);
        // rfind with position 0 can match at the start alone, so this is a "starts with" test.
        EXPECT_EQ(result.err.rfind("zavro-data: ", 0), 0u) << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
        messages.push_back(result.err);
    }
    return messages;
}

}  // namespace zavro::test
