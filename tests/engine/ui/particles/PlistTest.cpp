/*
 * Checks the two steps that turn plist text into particle settings. PlistDictionary parses the
 * text into a flat set of scalars, and ParticleConfig::fromPlist reads known keys from it,
 * applying defaults and limits. The dictionary tests pin what counts as a value and when a whole
 * document is rejected. The configuration tests then feed entries through both steps and check the
 * mapped names, the clamped ranges and the derived emission rate.
 */
#include "engine/ui/particles/PlistDictionary.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/particles/ParticleConfig.h"

namespace stage {
namespace {

// Adds the XML declaration and the DOCTYPE, so the parser also has to get past those before it
// reaches the dictionary.
std::string plist(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict>" +
           entries + "</dict></plist>";
}

TEST(PlistDictionaryTest, ReadsTheScalarsOfTheTopDictionary) {
    // The entries mix readable values with ones that must be skipped. Order matters for "orphan":
    // another key follows it directly, so it has no value, and it must not take the 3 that belongs
    // to "after".
    PlistDictionary d = PlistDictionary::parse(plist(
        "<key>real</key><real>-2.5</real>"
        "<key>int</key><integer>42</integer>"
        "<key>text</key><string>fire (1).png</string>"
        "<key>written</key><string> 7 </string>"
        "<key>yes</key><true/><key>no</key><false/>"
        "<key>nested</key><dict><key>inner</key><real>1</real></dict>"
        "<key>list</key><array><real>1</real></array>"
        "<key>empty</key><string></string>"
        "<key>orphan</key>"
        "<key>after</key><real>3</real>"
        "<key>huge</key><real>1e999</real><key>nan</key><real>nan</real><key>junk</key><real>4x</real>"));
    EXPECT_EQ(d.number("real", 0), -2.5);
    EXPECT_EQ(d.number("int", 0), 42);
    EXPECT_EQ(d.text("text"), "fire (1).png");
    // A number written as a string is still read, with the blanks around it ignored.
    EXPECT_EQ(d.number("written", 0), 7);
    // The fallback of 5 differs from both results, so 1 and 0 can only come from the true and
    // false elements.
    EXPECT_EQ(d.number("yes", 5), 1);
    EXPECT_EQ(d.number("no", 5), 0);
    EXPECT_FALSE(d.has("nested"));
    // Skipping a nested dictionary includes its content; otherwise "inner" would look like a key
    // of the top level.
    EXPECT_FALSE(d.has("inner"));
    EXPECT_FALSE(d.has("list"));
    EXPECT_EQ(d.text("empty", "x"), "");
    EXPECT_FALSE(d.has("orphan"));
    EXPECT_EQ(d.number("after", 0), 3);
    // The key exists, but its text is no number, so the caller's fallback is returned.
    EXPECT_EQ(d.number("text", -1), -1);
    // Overflow, not-a-number, trailing characters and a missing key all end the same way. The name
    // is printed on failure because the loop shares one line.
    for (const char* bad : {"huge", "nan", "junk", "absent"}) EXPECT_EQ(d.number(bad, 9), 9) << bad;
}

TEST(PlistDictionaryTest, AnythingElseIsEmpty) {
    // The cut-off document holds a complete entry and still counts as empty: a broken document is
    // dropped as a whole, not read up to the break. The last input passes its length, 7 + 1 + 7 +
    // 8 = 23, because without it the string would end at the embedded null character.
    const std::string inputs[] = {
        "",
        "not xml at all",
        "bplist00\x01\x02\x03",
        "<plist><dict><key>a</key><real>1</real>",  // cut short
        "<dict><key>a</key><real>1</real></dict>",  // no plist
        "<plist><array><real>1</real></array></plist>",
        std::string("<plist>\0<dict/></plist>", 23),
    };
    for (const std::string& input : inputs) EXPECT_TRUE(PlistDictionary::parse(input).empty()) << input;
}

TEST(ParticleConfigTest, ReadsTheDesignersKeys) {
    // Nearly every key gets a value of its own within its group, so that two swapped keys would
    // show up in the checks below.
    PlistDictionary d = PlistDictionary::parse(plist(
        "<key>emitterType</key><real>0</real><key>maxParticles</key><real>50</real>"
        "<key>duration</key><real>-1</real>"
        "<key>particleLifespan</key><real>2</real><key>particleLifespanVariance</key><real>0.5</real>"
        "<key>angle</key><real>90</real><key>angleVariance</key><real>10</real>"
        "<key>speed</key><real>100</real><key>speedVariance</key><real>20</real>"
        "<key>gravityx</key><real>1</real><key>gravityy</key><real>-9</real>"
        "<key>radialAcceleration</key><real>3</real><key>radialAccelVariance</key><real>4</real>"
        "<key>tangentialAcceleration</key><real>5</real><key>tangentialAccelVariance</key><real>6</real>"
        "<key>startParticleSize</key><real>32</real><key>startParticleSizeVariance</key><real>2</real>"
        "<key>finishParticleSize</key><real>-1</real><key>finishParticleSizeVariance</key><real>1</real>"
        "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>"
        "<key>startColorBlue</key><real>0.25</real><key>startColorAlpha</key><real>0.75</real>"
        "<key>startColorVarianceRed</key><real>0.1</real><key>finishColorAlpha</key><real>0</real>"
        "<key>finishColorVarianceBlue</key><real>0.2</real>"
        "<key>rotationStart</key><real>10</real><key>rotationStartVariance</key><real>1</real>"
        "<key>rotationEnd</key><real>360</real><key>rotationEndVariance</key><real>2</real>"
        "<key>sourcePositionx</key><real>160</real><key>sourcePositiony</key><real>240</real>"
        "<key>sourcePositionVariancex</key><real>7</real><key>sourcePositionVariancey</key><real>8</real>"
        "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>"
        "<key>textureFileName</key><string>spark.png</string>"
        "<key>maxRadius</key><real>100</real><key>maxRadiusVariance</key><real>11</real>"
        "<key>minRadius</key><real>0</real><key>minRadiusVariance</key><real>12</real>"
        "<key>rotatePerSecond</key><real>45</real><key>rotatePerSecondVariance</key><real>13</real>"));
    ParticleConfig c = ParticleConfig::fromPlist(d);
    EXPECT_EQ(c.emitterType, EmitterType::Gravity);
    EXPECT_EQ(c.maxParticles, 50);
    // The -1 must survive, unlike negative counts and lifetimes, which become 0: it marks a system
    // that runs without end.
    EXPECT_EQ(c.duration, -1);
    EXPECT_EQ(c.life, 2);
    EXPECT_EQ(c.lifeVar, 0.5f);
    // Derived, not read: 50 particles / 2 s.
    EXPECT_EQ(c.emissionRate(), 25);
    EXPECT_EQ(c.angle, 90);
    EXPECT_EQ(c.angleVar, 10);
    EXPECT_EQ(c.speed, 100);
    EXPECT_EQ(c.speedVar, 20);
    EXPECT_EQ(c.gravity, Vec2(1, -9));
    EXPECT_EQ(c.radialAccel, 3);
    EXPECT_EQ(c.radialAccelVar, 4);
    EXPECT_EQ(c.tangentialAccel, 5);
    EXPECT_EQ(c.tangentialAccelVar, 6);
    EXPECT_EQ(c.startSize, 32);
    EXPECT_EQ(c.startSizeVar, 2);
    // An end size of -1 is a marker, not a size, and stands for keeping the start size.
    EXPECT_EQ(c.endSize, kParticleSameAsStart);
    EXPECT_EQ(c.endSizeVar, 1);
    EXPECT_EQ(c.startColor.r, 1);
    EXPECT_EQ(c.startColor.g, 0.5f);
    EXPECT_EQ(c.startColor.b, 0.25f);
    EXPECT_EQ(c.startColor.a, 0.75f);
    EXPECT_EQ(c.startColorVar.r, 0.1f);
    EXPECT_EQ(c.endColor.a, 0);
    EXPECT_EQ(c.endColor.r, 1);  // absent: the default
    EXPECT_EQ(c.endColorVar.b, 0.2f);
    EXPECT_EQ(c.startSpin, 10);
    EXPECT_EQ(c.startSpinVar, 1);
    EXPECT_EQ(c.endSpin, 360);
    EXPECT_EQ(c.endSpinVar, 2);
    EXPECT_EQ(c.sourcePosition, Vec2(160, 240));
    EXPECT_EQ(c.sourcePositionVar, Vec2(7, 8));
    EXPECT_TRUE(c.isAdditive());
    EXPECT_EQ(c.textureFileName, "spark.png");
    // The plist speaks of a maximum and a minimum radius, while the configuration holds a start
    // and an end: particles begin at the maximum and move towards the minimum.
    EXPECT_EQ(c.startRadius, 100);
    EXPECT_EQ(c.startRadiusVar, 11);
    EXPECT_EQ(c.endRadius, 0);
    EXPECT_EQ(c.endRadiusVar, 12);
    EXPECT_EQ(c.rotatePerSecond, 45);
    EXPECT_EQ(c.rotatePerSecondVar, 13);
}

TEST(ParticleConfigTest, ValuesAreKeptSane) {
    struct Case {
        const char* entries;
        int maxParticles;
        float life;
        float emissionRate;
    };
    // An absurd count is cut to the limit before it becomes an integer, and with a life of 1 s the
    // rate equals that limit. A negative count or life becomes 0, and a life of nan falls back to
    // 0. The string 12.9 is read as a number and truncated to 12, which over 4 s gives 3 a second.
    const Case cases[] = {
        {"", 0, 0, 0},
        {"<key>maxParticles</key><real>1e30</real><key>particleLifespan</key><real>1</real>", kMaxParticlesLimit,
         1, float(kMaxParticlesLimit)},
        {"<key>maxParticles</key><real>-5</real><key>particleLifespan</key><real>1</real>", 0, 1, 0},
        {"<key>maxParticles</key><real>10</real><key>particleLifespan</key><real>-1</real>", 10, 0, 0},
        {"<key>maxParticles</key><real>10</real><key>particleLifespan</key><real>nan</real>", 10, 0, 0},
        {"<key>maxParticles</key><string>12.9</string><key>particleLifespan</key><real>4</real>", 12, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        ParticleConfig config = ParticleConfig::fromPlist(PlistDictionary::parse(plist(c.entries)));
        EXPECT_EQ(config.maxParticles, c.maxParticles);
        EXPECT_EQ(config.life, c.life);
        // A life of 0 must give a rate of 0 instead of a division by zero, so such a system emits
        // nothing.
        EXPECT_EQ(config.emissionRate(), c.emissionRate);
    }
    ParticleConfig normal = ParticleConfig::fromPlist(PlistDictionary::parse(plist(
        "<key>blendFuncSource</key><real>770</real><key>blendFuncDestination</key><real>771</real>"
        "<key>finishParticleSize</key><real>-3</real><key>startParticleSize</key><real>-3</real>"
        "<key>emitterType</key><real>7</real>")));
    EXPECT_FALSE(normal.isAdditive());
    EXPECT_EQ(normal.startSize, 0);
    // Only -1 has the special meaning for the end size; another negative value such as -3 is
    // clamped to 0 like the start size.
    EXPECT_EQ(normal.endSize, 0);
    // 7 names no known emitter, so the reader falls back to gravity.
    EXPECT_EQ(normal.emitterType, EmitterType::Gravity);
    ParticleConfig additive = ParticleConfig::fromPlist(PlistDictionary::parse(plist(
        "<key>blendFuncSource</key><real>1</real><key>blendFuncDestination</key><real>1</real>")));
    // Additive with source 1 as well as with 770 in the test above; the destination of 1 is what
    // both have in common.
    EXPECT_TRUE(additive.isAdditive());
}

}  // namespace
}  // namespace stage
