// check assets [--assets DIR]: every asset the game names, through the code
// and through its data, checked below the asset root (the game's unless
// --assets names another); one line per missing or unreadable file, then a
// summary, on stdout.
#include <iostream>

#include "AssetCheck.h"
#include "Commands.h"
#include "DataFiles.h"
#include "GameAssets.h"
#include "Usage.h"

namespace zavro::tool {

int runCheckAssets(const Arguments& args) {
    if (auto bad = checkShape(args, 2, {"--assets"}, "check assets [--assets DIR]")) return *bad;
    if (auto why = useAssetsOption(args)) return inputError(*why);
    const AssetReport report = checkAssets(assetsNamedByTheGame());
    for (const std::string& problem : report.problems) std::cout << problem << '\n';
    std::cout << report.checked << " assets checked: " << report.missing << " missing, " << report.unreadable
              << " unreadable\n";
    return report.problems.empty() ? kExitOk : kExitBadInput;
}

}  // namespace zavro::tool
