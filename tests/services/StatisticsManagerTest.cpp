/*
 * Follows a report from a StatisticsManager call to the sink that stores it. The manager is shared
 * by the whole process, so each test chooses its sink with setSink(), where null stands for the
 * default file sink, and TearDown resets it. The clock is fixed, which makes report times
 * predictable. The file tests write into a fresh temporary folder and steer the default path
 * through environment variables that are restored at the end of their scope.
 */
#include "services/StatisticsManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "progress/Clock.h"
#include "services/FileStatisticsSink.h"

namespace zavro::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Sets an environment variable (or unsets it, for nullopt) for the scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied into a string at once, because the memory getenv() points to may
        // change with the next setenv().
        if (const char* old = std::getenv(name)) saved_ = old;
        apply(value);
    }
    // A variable that did not exist before is removed again, since saved_ is then still nullopt.
    ~ScopedEnvironment() { apply(saved_); }

private:
    // An empty string sets the variable to an empty value, which is not the same as unsetting it;
    // the path test relies on both.
    void apply(const std::optional<std::string>& value) {
        if (value) {
            setenv(name_, value->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> saved_;
};

// Keeps the reports in a vector owned by the test, because the manager takes over the sink itself.
// No report may be written once that vector is gone.
class RecordingSink : public StatisticsSink {
public:
    explicit RecordingSink(std::vector<StatisticsReport>& reports) : reports_(reports) {}
    void write(const StatisticsReport& report) override { reports_.push_back(report); }

private:
    std::vector<StatisticsReport>& reports_;
};

class StatisticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        // Two random numbers in the name keep runs at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("zavro-analytics-" + std::to_string(device()) + std::to_string(device()));
        fs::create_directories(dir);
        Clock::setForTesting([] { return 1'700'000'000L; });
    }
    void TearDown() override {
        StatisticsManager::sharedManager()->setSink(nullptr);
        Clock::setForTesting(nullptr);
        std::error_code error;
        // With an error_code the removal cannot throw for a file system error, so a failed cleanup
        // does not fail the test.
        fs::remove_all(dir, error);
    }

    // A file that cannot be opened reads as no lines at all.
    static std::vector<std::string> lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> read;
        for (std::string line; std::getline(in, line);) read.push_back(line);
        return read;
    }

    fs::path dir;
};

struct MissionCase {
    int world;
    int level;
    const char* mission;
};

// Each number is padded with spaces to two columns but never cut: 1 and 5 give " 1 5", while 123
// and 4 give "123 4".
TEST_F(StatisticsManagerTest, MissionIdIsWorldAndLevelInTwoColumnsEach) {
    const MissionCase cases[] = {
        {1, 5, " 1 5"}, {2, 10, " 210"}, {3, 7, " 3 7"}, {5, 20, " 520"}, {12, 34, "1234"}, {123, 4, "123 4"},
        {-1, 5, "-1 5"},
    };
    for (const MissionCase& c : cases) EXPECT_EQ(StatisticsManager::missionId(c.world, c.level), c.mission);
}

TEST_F(StatisticsManagerTest, EachCallMakesOneReport) {
    std::vector<StatisticsReport> reports;
    StatisticsManager* statistics = StatisticsManager::sharedManager();
    statistics->setSink(std::make_unique<RecordingSink>(reports));
    statistics->setTouristAccount();
    statistics->onBegin(1, 5);
    statistics->onCompleted(2, 10);
    statistics->onFailed(3, 7);
    statistics->onFailed(3, 7, "time out");

    ASSERT_EQ(reports.size(), 5u);
    // Joins the text members so that empty ones show up too: the account report has no mission and
    // no cause and becomes "account//".
    auto row = [](const StatisticsReport& r) { return r.event + "/" + r.mission + "/" + r.cause; };
    EXPECT_EQ(row(reports[0]), "account//");
    EXPECT_EQ(row(reports[1]), "begin/ 1 5/");
    EXPECT_EQ(row(reports[2]), "completed/ 210/");
    // A failure reported without a cause gets the cause "Failed".
    EXPECT_EQ(row(reports[3]), "failed/ 3 7/Failed");
    EXPECT_EQ(row(reports[4]), "failed/ 3 7/time out");
    for (const StatisticsReport& report : reports) EXPECT_EQ(report.time, 1'700'000'000L);
}

TEST_F(StatisticsManagerTest, DefaultSinkAppendsOneJsonLinePerReport) {
    // Neither "deep" nor "er" exists yet, so the sink has to create the folders.
    fs::path file = dir / "deep" / "er" / "analytics.jsonl";
    ScopedEnvironment override("ZAVRO_ANALYTICS_FILE", file.string());
    StatisticsManager* statistics = StatisticsManager::sharedManager();
    // Must come after the environment is set, so that the default sink that takes over uses this
    // file and not the user's own.
    statistics->setSink(nullptr);
    statistics->setTouristAccount();
    statistics->onBegin(1, 5);
    statistics->onCompleted(2, 10);
    statistics->onFailed(3, 7, "bad \xFF byte");

    // Empty members are left out of a line. The byte FF is not valid UTF-8, so it is written as
    // the replacement character, EF BF BD, and the line stays readable JSON.
    EXPECT_THAT(lines(file),
                ElementsAre(R"({"event":"account","time":1700000000})",
                            R"({"event":"begin","mission":" 1 5","time":1700000000})",
                            R"({"event":"completed","mission":" 210","time":1700000000})",
                            "{\"event\":\"failed\",\"mission\":\" 3 7\",\"cause\":\"bad \xEF\xBF\xBD byte\","
                            "\"time\":1700000000}"));

    // A second run appends rather than starts over.
    statistics->setSink(nullptr);
    statistics->onBegin(1, 1);
    EXPECT_EQ(lines(file).size(), 5u);
}

struct PathCase {
    std::optional<std::string> analyticsFile;
    std::optional<std::string> stateHome;
    std::optional<std::string> home;
    std::string expected;
};

// The order is the explicit file, then the state folder, then the home folder. An empty file
// variable counts as unset and a relative state folder is passed over; with none of the three set,
// the path is empty.
TEST_F(StatisticsManagerTest, DefaultPathFollowsTheEnvironment) {
    const PathCase cases[] = {
        {"/x/mine.jsonl", "/state", "/home/p", "/x/mine.jsonl"},
        {"", "/state", "/home/p", "/state/zavro/analytics.jsonl"},
        {std::nullopt, "/state", "/home/p", "/state/zavro/analytics.jsonl"},
        {std::nullopt, "relative", "/home/p", "/home/p/.local/state/zavro/analytics.jsonl"},
        {std::nullopt, std::nullopt, "/home/p", "/home/p/.local/state/zavro/analytics.jsonl"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const PathCase& c : cases) {
        ScopedEnvironment file("ZAVRO_ANALYTICS_FILE", c.analyticsFile);
        ScopedEnvironment state("XDG_STATE_HOME", c.stateHome);
        ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(FileStatisticsSink::defaultPath().string(), c.expected);
    }
}

TEST_F(StatisticsManagerTest, UnwritableSinkDropsReportsSilently) {
    fs::path blocker = dir / "a-file";
    std::ofstream(blocker) << "not a folder";
    // Three ways to fail: a parent that is a regular file, a path that is itself a folder, and an
    // empty path. Each write must return without throwing and leave the blocking file as it was.
    for (const fs::path& file : {blocker / "analytics.jsonl", dir, fs::path()}) {
        FileStatisticsSink sink(file);
        sink.write({"begin", " 1 1", "", 1});
    }
    EXPECT_THAT(lines(blocker), ElementsAre("not a folder"));
    EXPECT_FALSE(fs::exists(blocker / "analytics.jsonl"));
}

}  // namespace
}  // namespace zavro::test
