// The proof of the whole game: zavro-solve playing every level of the
// catalogue until a play of three stars, as a designer proves the levels
// before shipping, on two cores (its processes pinned to the first two the
// machine offers). Counters: the levels won, the levels won with three
// stars, and the seconds it took.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

// Runs the solver on every level and returns its figures, or null.
nlohmann::json solveAll(const std::string& json) {
    pid_t child = ::fork();
    if (child == 0) {
        cpu_set_t two;
        CPU_ZERO(&two);
        CPU_SET(0, &two);
        CPU_SET(1, &two);
        ::sched_setaffinity(0, sizeof two, &two);
        std::freopen("/dev/null", "w", stdout);
        ::execl(ZAVRO_SOLVE_TOOL, ZAVRO_SOLVE_TOOL, "--all", "--jobs", "2", "--until-three-stars", "--budget",
                "60", "--assets", ZAVRO_BENCH_ASSETS, "--json", json.c_str(), static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::ifstream in(json);
    std::ostringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

void BM_SolveEveryLevelOnTwoCores(benchmark::State& state) {
    const std::string json = (std::filesystem::temp_directory_path() / "zavro-solve-bench.json").string();
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        nlohmann::json levels = solveAll(json);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        int won = 0, threeStars = 0;
        if (levels.is_array()) {
            for (const nlohmann::json& level : levels) {
                won += level.value("winnable", false) ? 1 : 0;
                threeStars += level.value("stars", 0) == 3 ? 1 : 0;
            }
        }
        state.counters["levels"] = static_cast<double>(levels.is_array() ? levels.size() : 0);
        state.counters["won"] = won;
        state.counters["three_stars"] = threeStars;
        state.counters["seconds"] = seconds;
    }
    std::filesystem::remove(json);
}
BENCHMARK(BM_SolveEveryLevelOnTwoCores)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
