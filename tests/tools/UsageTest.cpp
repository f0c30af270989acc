// The command line: help, and wrong command lines exiting 2 without
// touching any file.
#include <gtest/gtest.h>


#include "ToolProcess.h"

namespace zavro::test {
namespace {

// Asks for help at three depths: alone, after a command and after a subcommand. Help that was
// asked for counts as a success, so it goes to stdout and leaves stderr empty, the reverse of a
// usage error.
TEST(Usage, HelpGoesToStdoutAndSucceeds) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"dump", "--help"}, {"store", "set", "--help"}}) {
        ProcessResult result = runTool(args);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out.rfind("Usage: zavro-data", 0), 0u) << result.out;
        EXPECT_EQ(result.err, "");
    }
}

// The rows range from missing and surplus operands to unknown names, options that clash and values
// that do not fit their key or type. The runs start in an empty folder, so no row can depend on
// what in.xml or s.db holds.
TEST(Usage, WrongCommandLinesExitTwo) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"bogus"},
        {"encrypt"},
        {"encrypt", "in.xml"},
        {"encrypt", "in.xml", "out.en", "extra"},
        {"encrypt", "--force", "in.xml", "out.en"},
        {"decrypt", "in.en"},
        {"dump", "levels"},
        {"dump", "planets", "f.xml"},
        {"dump", "levels", "f.xml", "--pretty"},
        {"check", "levels"},
        {"check", "planets", "f.xml"},
        {"store"},
        {"store", "frob", "s.db"},
        {"store", "list"},
        {"store", "list", "s.db", "--text"},
        {"store", "get", "s.db"},
        {"store", "set", "s.db", "KEY"},
        {"store", "set", "s.db", "KEY", "v", "--int", "--bool"},
        {"store", "set", "s.db", "KEY", "v", "--float"},
        {"store", "set", "s.db", "KEY", "4.5", "--int"},
        {"store", "set", "s.db", "KEY", "yes", "--bool"},
        {"store", "set", "s.db", "LevelStar_1_3", "three"},
        {"store", "set", "s.db", "LevelStar_1_3", "3", "--text"},
        {"store", "set", "s.db", "UNLOCKED_WORLDS_TAG", "1:x:"},
        {"store", "get", "s.db", "SOUND_ON_TAG", "--int"},
    };
    // The exit code and both streams are checked inside expectUsageErrors; what is left is that
    // each message points the user to --help.
    for (const std::string& message : expectUsageErrors(cases)) {
        EXPECT_NE(message.find("--help"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace zavro::test
