/*
 * Runs a search per level in a forked child and gathers the results over pipes. runLevels keeps a
 * map of running children, starts new ones while there is room, polls their pipes and lets drain
 * and hear turn the bytes into progress and results. A child sends one JSON object per line; the
 * closing of its pipe, not the result line, is what ends a run.
 */
#include "LevelRuns.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "Processes.h"
#include "ResultText.h"

namespace zavro::solve {

namespace {

// The parent's view of one child. pending holds the bytes after the last newline until the rest of
// that line arrives; done tells a real result from a pipe that closed early.
struct Running {
    pid_t pid = 0;
    int fd = -1;
    std::string pending;
    LevelResult result;
    SearchProgress progress;
    bool done = false;
};

void writeLine(int fd, const nlohmann::json& line) {
    // dump escapes newlines inside strings, so the one added here is a sure end of the message.
    std::string text = line.dump() + "\n";
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        // A pipe may take only part of the text, so the rest is offered again; an error drops what
        // is left.
        ssize_t n = ::write(fd, data, left);
        if (n <= 0) return;
        data += n;
        left -= static_cast<std::size_t>(n);
    }
}

[[noreturn]] void searchInChild(const SearchSettings& settings, int jobs, int fd) {
    JobTokens tokens(jobs);
    LevelResult result = searchLevel(settings, tokens, [fd](const SearchProgress& p) {
        writeLine(fd, {{"progress", {{"depth", p.depth}, {"plays", p.plays}, {"score", p.bestScore},
                                     {"stars", p.bestStars}, {"seconds", p.seconds}}}});
    });
    writeLine(fd, {{"result", resultJson(result)}, {"script", result.script}, {"error", result.error}});
    ::close(fd);
    // _Exit skips the exit handlers and stdio buffers the child inherited from its parent.
    std::_Exit(0);
}

Running start(const SearchSettings& settings, int jobs) {
    int fds[2];
    Running run;
    run.result.world = settings.world;
    run.result.level = settings.level;
    // fd stays -1 here, by which runLevels knows to take the result at once instead of polling.
    if (::pipe(fds) != 0) {
        run.result.error = "cannot start the search";
        run.done = true;
        return run;
    }
    // Text still buffered would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    run.pid = ::fork();
    if (run.pid == 0) {
        ::close(fds[0]);
        searchInChild(settings, jobs, fds[1]);
    }
    ::close(fds[1]);
    run.fd = fds[0];
    return run;
}

void hear(Running& run, const std::string& line) {
    nlohmann::json m = nlohmann::json::parse(line, nullptr, false);
    if (!m.is_object()) return;
    if (m.contains("progress")) {
        const nlohmann::json& p = m["progress"];
        run.progress = {p.value("depth", 0), p.value("plays", 0), p.value("score", 0), p.value("stars", 0),
                        p.value("seconds", 0.0)};
    }
    if (m.contains("result")) {
        // This replaces the whole result, so the script and error, which travel beside it, must be
        // set afterwards.
        run.result = resultFromJson(m["result"]);
        run.result.script = m.value("script", std::vector<std::string>{});
        run.result.error = m.value("error", "");
        run.done = true;
    }
}

// Reads what the search sent; true once its pipe closed.
bool drain(Running& run) {
    char buffer[4096];
    ssize_t n = ::read(run.fd, buffer, sizeof buffer);
    if (n > 0) {
        run.pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        // One read may bring several lines or only part of one; whole lines are heard and the
        // remainder waits.
        while ((end = run.pending.find('\n')) != std::string::npos) {
            hear(run, run.pending.substr(0, end));
            run.pending.erase(0, end + 1);
        }
        return false;
    }
    ::close(run.fd);
    ::waitpid(run.pid, nullptr, 0);
    if (!run.done) run.result.error = "the search ended without a result";
    return true;
}

}  // namespace

std::vector<LevelResult> runLevels(const std::vector<std::pair<int, int>>& levels, const SearchSettings& settings,
                                   int jobs) {
    const int levelsAtOnce = std::min<int>(jobs, static_cast<int>(levels.size()));
    // With 8 jobs and 3 levels, 3 run at once with 8 / 3 = 2 jobs each; with 20 levels, 8 run with
    // 1 each. The inner max avoids dividing by zero when there are no levels.
    const int jobsPerLevel = std::max(1, jobs / std::max(levelsAtOnce, 1));
    ProgressBars bars(std::cerr, settings.budgetSeconds);
    std::vector<LevelResult> results(levels.size());
    std::map<std::size_t, Running> running;
    std::size_t next = 0;
    while (next < levels.size() || !running.empty()) {
        while (next < levels.size() && static_cast<int>(running.size()) < levelsAtOnce) {
            SearchSettings one = settings;
            one.world = levels[next].first;
            one.level = levels[next].second;
            Running run = start(one, jobsPerLevel);
            if (run.fd < 0) {
                // Results are stored by index, so they keep the order of levels whichever search
                // ends first.
                results[next] = run.result;
            } else {
                running[next] = std::move(run);
            }
            ++next;
        }
        std::vector<pollfd> fds;
        std::vector<std::size_t> order;
        for (auto& [index, run] : running) {
            fds.push_back({run.fd, POLLIN, 0});
            order.push_back(index);
        }
        ::poll(fds.data(), fds.size(), 200);
        // The loop walks the polled list, not the map, so erasing a finished run is harmless. The
        // poll timeout lets the bars be redrawn while the searches are silent.
        for (std::size_t i = 0; i < fds.size(); ++i) {
            Running& run = running[order[i]];
            // A closed pipe with nothing left to read may report POLLHUP alone, and drain must
            // still run to see the end.
            if (run.fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP)) && drain(run)) {
                results[order[i]] = run.result;
                bars.finished(run.result);
                running.erase(order[i]);
            }
        }
        std::vector<std::pair<LevelResult, SearchProgress>> shown;
        for (auto& [index, run] : running) shown.push_back({run.result, run.progress});
        bars.show(shown);
    }
    bars.show({});
    return results;
}

}  // namespace zavro::solve
