#pragma once
// The sample assets: their XML sources and the encrypted files the build
// makes of them, and the tool's JSON output parsed.
#include <string>

#include <nlohmann/json.hpp>

#include "ToolProcess.h"

namespace zavro::test {

struct SampleFile {
    const char* kind;
    const char* source;  // below the asset sources
    const char* built;   // below the build's asset folder
};

inline constexpr SampleFile kSampleFiles[] = {
    {"strings", "xml_data/strings.xml", "xml_data/strings.xml.en"},
    {"levels", "xml_data/LevelProperty.xml", "xml_data/LevelProperty.xml.en"},
    {"items", "xml_data/ObjectProperty.xml", "xml_data/ObjectProperty.xml.en"},
    {"story", "xml_data/TutorialDialog.xml", "xml_data/TutorialDialog.xml.en"},
    {"bullets", "xml_data/setting.xml", "xml_data/setting.xml.en"},
    {"shapes", "xml_data/ShapeSetting.xml", "xml_data/ShapeSetting.xml.en"},
    {"layout", "level/1-1.xml", "level/1-1.en"},
    {"layout", "level/1-2.xml", "level/1-2.en"},
    {"layout", "level/1-3.xml", "level/1-3.en"},
    {"layout", "level/2-1.xml", "level/2-1.en"},
    {"layout", "level/2-2.xml", "level/2-2.en"},
};

inline std::string sourceAsset(const std::string& name) {
    return std::string(ZAVRO_TEST_SOURCE_ASSETS) + "/" + name;
}
inline std::string builtAsset(const std::string& name) {
    return std::string(ZAVRO_TEST_BUILT_ASSETS) + "/" + name;
}

// The parsed output of `dump kind file`; null (and a test failure) when the
// tool failed or printed no JSON.
inline nlohmann::json dumpOf(const std::string& kind, const std::string& file, const std::string& cwd = "") {
    ProcessResult result = runTool({"dump", kind, file}, cwd);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    nlohmann::json parsed = nlohmann::json::parse(result.out, nullptr, false);
    EXPECT_FALSE(parsed.is_discarded()) << result.out;
    return parsed.is_discarded() ? nlohmann::json() : parsed;
}

}  // namespace zavro::test
