#pragma once
// LaunchCheck: the game's files that the launch looks at before the first
// screen, so that a damaged install is named instead of met with missing
// buttons or empty catalogues: every data file must decrypt and parse,
// every widget layout must be JSON, and a font named by $ZAVRO_FONT must
// exist. The game plays on with what it can read (the readers keep their
// defaults); the problems are for the standard error and the main menu.
#include <functional>
#include <string>
#include <vector>

namespace zavro {

struct FileProblem {
    std::string file;  // below the asset root, or as the setting named it
    std::string why;
};

std::vector<FileProblem> checkLaunchFiles();
// Checks the files, hands each problem to `report` and keeps their names
// for the main menu.
void reportLaunchProblems(const std::function<void(const FileProblem&)>& report);

}  // namespace zavro
