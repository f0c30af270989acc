// encrypt and decrypt: the data file format, checked against an independent
// AES implementation (the openssl program) and against bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/TempDir.h"
#include "ToolProcess.h"

namespace zavro::test {
namespace {

// The derived key in hex: constant byte i XOR i. The build hands the
// constant over in hex too.
std::string derivedKeyHex() {
    const std::string constantHex = ZAVRO_TEST_DATA_KEY_HEX;
    std::string hex;
    // Takes two hex digits for each byte; the bound keeps substr away from a lone last digit. As
    // an example, a constant byte 0x0f at i = 3 becomes 0x0c.
    for (unsigned i = 0; 2 * i + 1 < constantHex.size(); ++i) {
        unsigned byte =
            static_cast<unsigned>(std::strtoul(constantHex.substr(2 * i, 2).c_str(), nullptr, 16));
        // Two digits and the terminating zero. The width in "%02x" keeps leading zeros, without
        // which later digits would shift and openssl would get another key.
        char text[3];
        std::snprintf(text, sizeof text, "%02x", byte ^ i);
        hex += text;
    }
    return hex;
}

// Fills up to the next multiple of 16. The outer remainder turns 16 into 0, so whole blocks and
// empty text stay as they are: 17 bytes gain 15, 32 gain none.
std::string zeroPadded(std::string text) {
    text.append((16 - text.size() % 16) % 16, '\0');
    return text;
}

// gtest makes a new fixture for each test, so each starts with a folder of its own and no output
// left over from another.
class CryptCommands : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(CryptCommands, AgreeWithOpensslEcbWithoutPadding) {
    std::optional<std::string> openssl = findProgram("openssl");
    if (!openssl) GTEST_SKIP() << "the openssl program is not installed";
    const std::string text = "<levels><level world_id=\"1\" level_id=\"2\"/></levels>\n";
    const std::string plain = dir.write("plain.xml", text);
    // The text has 52 bytes and gains 12 zeros to reach 64. With -nopad openssl refuses a partial
    // block, and without that option it would add padding of its own and the files would differ.
    const std::string padded = dir.write("padded.bin", zeroPadded(text));
    const std::string reference = dir.file("reference.en");
    ProcessResult made = runProcess(
        {*openssl, "enc", "-aes-128-ecb", "-nopad", "-K", derivedKeyHex(), "-in", padded, "-out", reference});
    ASSERT_EQ(made.exitCode, 0) << made.err;

    ProcessResult encrypted = runTool({"encrypt", plain, dir.file("ours.en")});
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
    EXPECT_EQ(readFile(dir.file("ours.en")), readFile(reference));

    // The other direction starts from openssl's file, so an error made alike in both of the tool's
    // own commands cannot cancel itself out. The padding zeros must be gone again.
    ProcessResult decrypted = runTool({"decrypt", reference, dir.file("back.xml")});
    ASSERT_EQ(decrypted.exitCode, 0) << decrypted.err;
    EXPECT_EQ(readFile(dir.file("back.xml")), text);
}

TEST_F(CryptCommands, RoundTripPadsToWholeBlocksAndStopsAtTheFirstZero) {
    struct Case {
        std::size_t length;
        std::size_t encryptedSize;
    };
    // Lengths on both sides of a block's edge: 16 stays 16 with no extra block, 17 grows to 32,
    // and an empty file stays empty.
    for (Case c : {Case{0, 0}, Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32}, Case{40, 48}}) {
        SCOPED_TRACE(c.length);
        const std::string text(c.length, 'x');
        ASSERT_EQ(runTool({"encrypt", dir.write("in.xml", text), dir.file("out.en")}).exitCode, 0);
        EXPECT_EQ(readFile(dir.file("out.en")).size(), c.encryptedSize);
        ASSERT_EQ(runTool({"decrypt", dir.file("out.en"), dir.file("back.xml")}).exitCode, 0);
        EXPECT_EQ(readFile(dir.file("back.xml")), text);
    }
}

TEST_F(CryptCommands, EncryptsInPlaceAndOverwritesWhole) {
    const std::string file = dir.write("data.xml", "<a/>");
    // Far longer than the new output. A write that did not cut off the old contents would leave
    // 4096 bytes instead of 16.
    dir.write("data.en", std::string(4096, 'o'));
    ASSERT_EQ(runTool({"encrypt", file, dir.file("data.en")}).exitCode, 0);
    EXPECT_EQ(readFile(dir.file("data.en")).size(), 16u);
    // With one path for input and output, the input has to be read completely before the file is
    // replaced.
    ASSERT_EQ(runTool({"encrypt", file, file}).exitCode, 0);
    ASSERT_EQ(runTool({"decrypt", file, file}).exitCode, 0);
    EXPECT_EQ(readFile(file), "<a/>");
}

TEST_F(CryptCommands, BadInputExitsOneAndWritesNothing) {
    struct Case {
        const char* command;
        std::string input;  // file contents; empty name below means missing
        bool missing;
    };
    // The length 9 is given because a string built from the literal alone would end at the zero
    // and hold just "<a/>", which is valid input.
    const Case cases[] = {
        {"encrypt", "", true},
        {"decrypt", "", true},
        {"encrypt", std::string("<a/>\0<b/>", 9), false},  // the reader would stop at the zero
        {"decrypt", std::string(20, 'c'), false},          // not whole blocks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.input.size()));
        const std::string in = c.missing ? dir.file("absent") : dir.write("in", c.input);
        ProcessResult result = runTool({c.command, in, dir.file("out")});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("zavro-data: "), std::string::npos) << result.err;
        // The cases share one folder, so a file written by an earlier case would also be caught
        // here.
        EXPECT_FALSE(std::filesystem::exists(dir.file("out")));
    }
}

TEST_F(CryptCommands, UnwritableOutputLeavesNoFileBehind) {
    const std::string in = dir.write("in.xml", "<a/>");
    // The parent folders do not exist, and the tool is expected to fail instead of creating them.
    ProcessResult result = runTool({"encrypt", in, dir.file("no/such/dir/out.en")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write"), std::string::npos) << result.err;

    ProcessResult onDirectory = runTool({"encrypt", in, dir.path().string()});
    EXPECT_EQ(onDirectory.exitCode, 1);
    // Both runs failed, so the input must be the one thing in the folder. A half-written or
    // temporary file under another name would show up here too.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        EXPECT_EQ(entry.path().filename(), "in.xml") << "left behind: " << entry.path();
    }
}

}  // namespace
}  // namespace zavro::test
