// A child process saves progress through the game's own store operations and
// is killed at random moments; after every kill the store must open, hold
// everything the child had reported as written, and every protected value
// must pass its digest.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "StoreTest.h"
#include "progress/MD5Verifier.h"
#include "progress/StoredKeys.h"
#include "progress/StoredNumbers.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro {
namespace {


// The child's loop: step i writes one value of each kind, each reported on
// the pipe after its write returned. Values only grow with i, so a value
// written after the last report may only be newer.
[[noreturn]] void writeProgressForever(const std::string& storeFile, int pipeOut, int firstStep) {
    stage::KeyValueStore::setPath(storeFile);
    UserDefaultsDataManager* store = UserDefaultsDataManager::create();
    for (int i = firstStep;; ++i) {
        int world = 1 + i % 5;
        int level = 1 + i % 20;
        store->setStarCount(world, level, 1 + i % 3);
        store->setBestScore(world, level, i);
        store->setUnlockedLevel(world, level);
        store->setBagString("10005=" + std::to_string(i) + "&");
        store->setUserStrength(i % 6);
        store->setUserStrengthLastUpdateTime(i);
        store->flush();
        char line[32];
        int n = std::snprintf(line, sizeof line, "%d\n", i);
        if (write(pipeOut, line, n) != n) _exit(1);
    }
}

class CrashSafeSaveTest : public StoreTest {
protected:
    std::string storeFile() const { return stage::KeyValueStore::getInstance().path(); }

    // Starts the child, lets it report `reports` steps, kills it, and returns
    // the last step it reported.
    int runAndKill(int firstStep, int reports) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            writeProgressForever(storeFile(), fds[1], firstStep);
        }
        close(fds[1]);
        int last = firstStep - 1;
        std::string pending;
        char buffer[256];
        while (last - firstStep + 1 < reports) {
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            pending.append(buffer, n);
            std::size_t end;
            while ((end = pending.find('\n')) != std::string::npos) {
                last = std::stoi(pending.substr(0, end));
                pending.erase(0, end + 1);
            }
        }
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(fds[0]);
        return last;
    }

    void expectEverythingReportedUpTo(int last) {
        stage::KeyValueStore::setPath(storeFile());  // reopen as a new launch would
        UserDefaultsDataManager* store = UserDefaultsDataManager::create();
        int world = 1 + last % 5;
        int level = 1 + last % 20;
        EXPECT_GE(store->getBestScore(world, level), last);
        EXPECT_GE(store->getStarCount(world, level), 1);
        EXPECT_GE(store->getUserStrengthLastUpdateTime(), last);
        std::string bag;
        store->getBagString(bag);
        EXPECT_GE(intOfText(bag.substr(std::min<std::size_t>(6, bag.size()))), last);
        std::vector<int> levels;
        store->getUnlockedLevels(world, levels);
        EXPECT_NE(std::find(levels.begin(), levels.end(), level), levels.end());
        UserDefaultsDataManager::destroy(store);

        for (const auto& entry : stage::KeyValueStore::getInstance().entries()) {
            auto encoding = encodingOfKey(entry.key);
            if (encoding == StoredEncoding::ProtectedText || encoding == StoredEncoding::ProtectedInt ||
                encoding == StoredEncoding::ProtectedTime ||
                encoding == StoredEncoding::IntList) {
                std::string value;
                EXPECT_TRUE(MD5Verifier::sharedInstance().verify(entry.value, value)) << entry.key;
            }
        }
    }
};

TEST_F(CrashSafeSaveTest, EveryReportedWriteSurvivesSigkill) {
    std::mt19937 random(20261223);
    int next = 0;
    for (int round = 0; round < 40; ++round) {
        int reports = std::uniform_int_distribution<int>(1, 12)(random);
        int last = runAndKill(next, reports);
        ASSERT_GE(last, next) << "the child reported nothing in round " << round;
        expectEverythingReportedUpTo(last);
        next = last + 2;  // the killed step may have been half written: skip past it
    }
}

}  // namespace
}  // namespace zavro
