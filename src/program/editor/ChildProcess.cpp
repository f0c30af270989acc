/*
 * Runs one program at a time in the background, with its output sent to files, and ends it
 * together with the processes it started. pid_ carries the state: above zero a child is running or
 * waits to be collected, otherwise there is none. start sets it, while poll and stop clear it once
 * the child is collected. The process tree is read from Linux's /proc.
 */
#include "program/editor/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

extern char** environ;

namespace zavro::editor {

namespace {

// The parent of a process as /proc tells it; nothing once it is gone.
std::optional<pid_t> parentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The name in parentheses may hold anything; the fields follow the last ")".
    const std::size_t close = text.rfind(')');
    // A process that has gone leaves no file to read, so the text is empty and ends here.
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(text.substr(close + 1));
    std::string state;
    long parent = 0;
    if (!(fields >> state >> parent)) return std::nullopt;
    return static_cast<pid_t>(parent);
}

// The processes below `root` now, found by their parents.
std::set<pid_t> descendantsOf(pid_t root) {
    std::vector<std::pair<pid_t, pid_t>> all;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (auto parent = parentOf(pid)) all.emplace_back(pid, *parent);
    }
    std::set<pid_t> found{root};
    // /proc need not list parents before children, so passes repeat until one adds nothing. With
    // root 10 and the pairs (30, 20), (20, 10), the first pass finds 20, the second 30, and the
    // third ends the loop.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [pid, parent] : all) {
            if (found.count(parent) && found.insert(pid).second) grew = true;
        }
    }
    found.erase(root);
    return found;
}

}  // namespace

ChildProcess::~ChildProcess() { stop(); }

std::optional<std::string> ChildProcess::start(const std::string& program, const std::vector<std::string>& args,
                                               const std::vector<std::pair<std::string, std::string>>& environment,
                                               const std::string& outFile, const std::string& errFile) {
    // Ends an earlier child first, so its pid is not overwritten while it still runs.
    stop();
    if (::access(program.c_str(), X_OK) != 0) return "cannot run " + program + ": " + std::strerror(errno);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into `words`, which must not grow or go away before the spawn; the same
    // holds for `variables` below.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string variable = *e;
        bool replaced = false;
        // The "=" belongs to the match: a new PATH replaces PATH=... but leaves PATHEXT=... alone.
        for (const auto& [name, value] : environment) replaced = replaced || variable.rfind(name + "=", 0) == 0;
        if (!replaced) variables.push_back(variable);
    }
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A group of its own: a terminal's Ctrl+C for the editor is not the solver's.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 stands for a new group numbered after the child's own pid.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns its error number, so that is used here and not errno. pid_ stays unset
    // on failure.
    if (failed != 0) return "cannot run " + program + ": " + std::strerror(failed);
    pid_ = pid;
    return std::nullopt;
}

// Never waits. Nothing means still running or no child; an exit status is handed out once, as
// collecting it clears pid_. An exit with 3 gives 3, a death by SIGKILL (9) gives 137.
std::optional<int> ChildProcess::poll() {
    if (pid_ <= 0) return std::nullopt;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::stop() {
    if (pid_ <= 0) return;
    // Stopped first, so none of them forks or leaves an orphan while the
    // tree is gathered; then all killed at once.
    std::set<pid_t> tree{pid_};
    ::kill(pid_, SIGSTOP);
    // Repeats until a pass finds no newcomer, because a process may have forked just before its
    // SIGSTOP arrived.
    for (std::size_t seen = 0; seen != tree.size();) {
        seen = tree.size();
        for (pid_t pid : descendantsOf(pid_)) {
            if (tree.insert(pid).second) ::kill(pid, SIGSTOP);
        }
    }
    // SIGKILL also ends stopped processes, so none has to be continued first.
    for (pid_t pid : tree) ::kill(pid, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Makes a second stop, such as the destructor's, do nothing.
    pid_ = -1;
}

}  // namespace zavro::editor
