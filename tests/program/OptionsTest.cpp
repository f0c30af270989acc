/*
 * Holds parseOptions to its results without starting the program: a command line, split into
 * words, becomes either filled ProgramOptions or an error text. Two tables drive this. Good lines
 * carry a check that looks at the parsed options, bad ones a part of the message they must give,
 * and words() turns both into the vector the parser takes. The last test keeps the usage text in
 * step with the options it lists.
 */
#include "program/Options.h"

#include <gtest/gtest.h>

namespace zavro {
namespace {

// Splits at spaces only, with no quoting, so a value in these tables cannot hold a space. Runs of
// spaces add no empty words, and an empty line gives an empty vector, as when the program is
// started without arguments.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> result;
    std::string word;
    // The added space ends the last word: without it "--frames 10" would give "--frames" alone, as
    // a word is stored only when a space follows it.
    for (char c : line + " ") {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            result.push_back(word);
            word.clear();
        }
    }
    return result;
}

TEST(OptionsTest, ReadsGoodLines) {
    struct Case {
        const char* line;
        // A plain function pointer, so the lambdas in the table must capture nothing.
        void (*check)(const ProgramOptions&);
    };
    const Case cases[] = {
        {"", [](const ProgramOptions& o) {
             EXPECT_FALSE(o.view);
             EXPECT_EQ(o.display, Display::Default);
             EXPECT_FALSE(o.frames);
         }},
        {"--help", [](const ProgramOptions& o) { EXPECT_TRUE(o.help); }},
        {"-h", [](const ProgramOptions& o) { EXPECT_TRUE(o.help); }},
        {"--version", [](const ProgramOptions& o) {
             EXPECT_TRUE(o.version);
             EXPECT_FALSE(o.help);
         }},
        {"--headless --frames 10 --screenshot out.png", [](const ProgramOptions& o) {
             EXPECT_EQ(o.display, Display::Headless);
             EXPECT_EQ(o.frames, 10ul);
             EXPECT_EQ(o.screenshot, "out.png");
         }},
        {"--events - --script s.txt --window", [](const ProgramOptions& o) {
             EXPECT_EQ(o.display, Display::Window);
             // A lone "-" is taken as the value of --events, not as an option.
             EXPECT_EQ(o.events, "-");
             EXPECT_EQ(o.script, "s.txt");
         }},
        {"--store p.db --assets a --seed -42 --today 2024-02-29T23:59", [](const ProgramOptions& o) {
             EXPECT_EQ(o.store, "p.db");
             EXPECT_EQ(o.assets, "a");
             // A leading minus is accepted here, while the bad lines below have --frames refuse
             // "-3".
             EXPECT_EQ(o.seed, -42l);
             // 2024 is a leap year, so 29 February is a real day; the bad lines try the same day
             // in 2023. The extra parentheses keep the macro from splitting its arguments at the
             // commas in the braces.
             EXPECT_EQ(o.today, (LocalDateTime{2024, 2, 29, 23, 59}));
         }},
        {"--frames 5 view panel/A.json --animation Animation0", [](const ProgramOptions& o) {
             EXPECT_TRUE(o.view);
             EXPECT_EQ(o.viewFile, "panel/A.json");
             EXPECT_EQ(o.animation, "Animation0");
             // Options count on either side of the command: --frames stands before view,
             // --animation after its file.
             EXPECT_EQ(o.frames, 5ul);
         }},
        {"view pic.png --screenshot out.png --assets dir", [](const ProgramOptions& o) {
             EXPECT_TRUE(o.view);
             EXPECT_EQ(o.screenshot, "out.png");
         }},
        {"view a.plist --window", [](const ProgramOptions& o) { EXPECT_EQ(o.display, Display::Window); }},
        {"--headless --script s.txt view --gallery --seed 3", [](const ProgramOptions& o) {
             EXPECT_TRUE(o.view);
             EXPECT_TRUE(o.gallery);
             EXPECT_EQ(o.viewFile, "");
             // The gallery takes a script, unlike the view of a single file, which is refused one
             // below.
             EXPECT_EQ(o.script, "s.txt");
         }},
        {"edit 3-15 --sources src/assets --headless --script s.txt", [](const ProgramOptions& o) {
             EXPECT_TRUE(o.edit);
             EXPECT_FALSE(o.view);
             EXPECT_EQ(o.editTarget, "3-15");
             EXPECT_EQ(o.sources, "src/assets");
             EXPECT_EQ(o.display, Display::Headless);
         }},
        {"edit drafts/cave.xml --assets a --window", [](const ProgramOptions& o) {
             EXPECT_EQ(o.editTarget, "drafts/cave.xml");
             EXPECT_EQ(o.assets, "a");
         }},
        {"edit", [](const ProgramOptions& o) { EXPECT_EQ(o.editTarget, "new-level.xml"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedOptions parsed = parseOptions(words(c.line));
        // ASSERT leaves the whole test at the first refused line, since its options would not be
        // worth checking; SCOPED_TRACE names that line.
        ASSERT_EQ(parsed.error, "");
        c.check(parsed.options);
    }
}

TEST(OptionsTest, NamesTheFaultOfBadLines) {
    const struct {
        const char* line;
        const char* fault;
    } cases[] = {
        {"--bogus", "unknown option --bogus"},
        {"play", "unknown command \"play\""},
        {"--window --headless", "exclude each other"},
        {"--frames", "--frames needs a value"},
        {"--frames 0", "--frames needs a whole number"},
        {"--frames -3", "--frames needs a whole number"},
        {"--frames 12x", "--frames needs a whole number"},
        {"--frames 99999999999", "--frames needs a whole number"},
        {"--frames 1 --frames 2", "--frames is given twice"},
        {"--seed", "--seed needs a value"},
        {"--seed 1.5", "--seed needs a whole number"},
        {"--seed 99999999999999999999", "--seed needs a whole number"},
        {"--today 2024-02-30T10:00", "--today needs"},
        {"--today 2023-02-29T10:00", "--today needs"},
        {"--today 2024-13-01T10:00", "--today needs"},
        {"--today 2024-01-01T24:00", "--today needs"},
        {"--today 2024-01-01 10:00", "--today needs"},
        {"--today 1969-12-31T23:59", "--today needs"},
        {"--script", "--script needs a value"},
        {"--animation walk", "--animation is an option of view only"},
        {"view", "view needs a FILE or --gallery"},
        {"--gallery", "--gallery is an option of view only"},
        {"view --gallery a.json", "a FILE or --gallery, not both"},
        {"view --gallery --level 1-1", "--level is not an option of the gallery"},
        {"view a.json b.json", "view takes one FILE"},
        {"view a.json --script s.txt", "--script is not an option of view"},
        {"view a.json --headless", "--headless is not an option of view"},
        {"view a.json --window --screenshot o.png", "not both"},
        {"--help --frames 3", "--help stands alone"},
        {"--headless --version", "--version stands alone"},
        {"--version --help", "--help stands alone"},
        {"edit 1-1 2-2", "edit takes one level W-L or FILE.xml"},
        {"edit 1-1 --level 1-1", "--level is not an option of edit"},
        {"edit --items 10001", "--items is not an option of edit"},
        {"edit --gallery", "--gallery is not an option of edit"},
        {"--sources a", "--sources is an option of edit only"},
        {"edit --sources", "--sources needs a value"},
    };
    // words() also cuts "--today 2024-01-01 10:00" at its inner space, so --today receives the
    // date alone and must refuse it for lack of a time.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ParsedOptions parsed = parseOptions(words(c.line));
        // Only a part of the message is compared, so its wording around the fault may change. A
        // line wrongly accepted has an empty error, in which no fault is found, and fails too.
        EXPECT_NE(parsed.error.find(c.fault), std::string::npos) << parsed.error;
    }
}

TEST(OptionsTest, TheUsageNamesEveryOption) {
    std::string usage = usageText();
    for (const char* option : {"--window", "--headless", "--script", "--events", "--frames", "--store", "--assets",
                               "--seed", "--today", "--screenshot", "view", "--animation", "--gallery", "edit",
                               "--sources"}) {
        // EXPECT rather than ASSERT, so one run reports each name the usage lacks.
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
}

}  // namespace
}  // namespace zavro
